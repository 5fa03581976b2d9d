#include "shell/shell.h"

#include <string>

#include "shell/backend_hosts.h"
#include "shell/platform/platform.h"
#include "shell/profile.h"

namespace tolvane {

Status run_shell(const AppContext& context) {
    if (auto started = platform::init_toolkit(); !started.ok()) return started;

    auto profile = prepare_profile(context.package.identifier);
    if (!profile.ok()) return Failure{profile.error()};

    auto server = platform::AssetServer::start(context.assets, 0);
    if (!server.ok()) return Failure{server.error()};

    std::vector<std::unique_ptr<platform::Window>> windows;
    std::vector<std::unique_ptr<platform::WebView>> views;
    std::size_t open_windows = 0;
    for (const WindowConfig& config : context.windows) {
        if (!config.create) continue;
        auto view = platform::WebView::create({
            .profile = profile.value(),
            .origin_port = server.value()->port(),
            .direct_hosts = direct_hosts({TOLVANE_SERVICE_URL, TOLVANE_QR_SERVICE_URL}),
            .zoom_hotkeys_enabled = config.zoom_hotkeys_enabled,
        });
        if (!view.ok()) return Failure{view.error()};
        auto window = platform::Window::create(config, context.default_window_icon);
        if (!window.ok()) return Failure{window.error()};

        window.value()->set_content(*view.value());
        window.value()->on_closed([&open_windows] {
            if (--open_windows == 0) platform::quit_event_loop();
        });
        view.value()->navigate(std::string(kApplicationOrigin) + "/" +
                               (config.url == "index.html" ? "" : config.url));
        if (config.visible) window.value()->show();
        ++open_windows;
        views.push_back(std::move(view.value()));
        windows.push_back(std::move(window.value()));
    }
    if (open_windows == 0) return success();

    platform::run_event_loop();
    return success();
}

}  // namespace tolvane
