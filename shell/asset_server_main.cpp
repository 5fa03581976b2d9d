// tolvane-assets: serves the embedded page store on 127.0.0.1 for browser tests, so a
// browser that maps tolvane.localhost to this port sees the page at its real origin.

#include <glib-unix.h>
#include <glib.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "shell/assets/asset_store.h"
#include "shell/assets/embedded_assets.h"
#include "shell/platform/platform.h"

int main(int argc, char** argv) {
    // Stays 0 unless --port is given, and is passed unchanged to AssetServer::start.
    std::uint16_t port = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Only "--port N" is accepted, with N parsed whole as a 16-bit number: "--port 70000",
        // "--port 80x", a trailing "--port" or any other argument prints usage and exits with 2.
        if (argument == "--port" && i + 1 < argc) {
            const std::string_view value = argv[++i];
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
            if (ec == std::errc{} && end == value.data() + value.size()) continue;
        }
        std::fprintf(stderr, "usage: tolvane-assets [--port N]\n");
        return 2;
    }

    const tolvane::AssetStore store(tolvane::embedded_assets());
    auto server = tolvane::platform::AssetServer::start(store, port);
    if (!server.ok()) {
        std::fprintf(stderr, "tolvane-assets: %s\n", server.error().c_str());
        return 1;
    }
    // Prints the port the running server reports rather than the requested value, then flushes so
    // a reader of a piped stdout sees the line at once.
    std::printf("listening on http://127.0.0.1:%u\n", server.value()->port());
    std::fflush(stdout);

    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    // The unary + turns the captureless lambda into a plain function pointer; returning
    // G_SOURCE_REMOVE drops each handler after its first signal.
    auto quit = +[](gpointer data) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(data));
        return G_SOURCE_REMOVE;
    };
    g_unix_signal_add(SIGINT, quit, loop);
    g_unix_signal_add(SIGTERM, quit, loop);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    return 0;
}
