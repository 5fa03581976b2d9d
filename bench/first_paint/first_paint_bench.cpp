// Start-to-first-paint: time from starting a program until its window shows the navy page
// background, on a private X server. Prints the medians and their ratio.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "tests/window/x_session.h"

namespace {

using namespace std::chrono;
using tolvane::testing::Child;
using tolvane::testing::XServer;

// A pixel counts as the page background when every channel is within 6 of 13, 26 and 38. For
// example, (10, 30, 40) passes, while (20, 26, 38) fails because red is 7 off.
bool is_navy(const std::array<int, 3>& rgb) {
    return std::abs(rgb[0] - 13) <= 6 && std::abs(rgb[1] - 26) <= 6 && std::abs(rgb[2] - 38) <= 6;
}

double first_paint_ms(XServer& x, const std::string& program, const std::string& title,
                      const std::filesystem::path& home) {
    // The home folder is wiped and recreated before every start, so each run starts with an empty
    // profile and cache.
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    // The clock starts before the child is spawned, so process launch is part of the measured
    // time.
    const auto start = steady_clock::now();
    Child child(program,
                {{"DISPLAY", x.name()},
                 {"HOME", home.string()},
                 {"XDG_DATA_HOME", (home / "data").string()},
                 {"XDG_CACHE_HOME", (home / "cache").string()},
                 {"XDG_RUNTIME_DIR", home.string()},
                 {"NO_AT_BRIDGE", "1"},
                 {"PATH", "/usr/bin:/bin"}},
                home / "stderr.txt");
    std::optional<Window> window;
    const bool painted = tolvane::testing::wait_until(
        [&] {
            // The window is searched for by title until it is found. After that, only the pixel at
            // (40, 40) is polled.
            if (!window) window = x.find_window(title);
            return window && is_navy(x.pixel(*window, 40, 40));
        },
        seconds(60));
    const double ms = duration<double, std::milli>(steady_clock::now() - start).count();
    if (window) x.request_close(*window);
    child.wait_exit(seconds(10));
    // -1 marks a run that never painted within 60 seconds; its timeout-length time is discarded.
    return painted ? ms : -1;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // With an even count this picks the upper middle value: for 4 values it takes index 2, the
    // third smallest.
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // The default of 11 is odd, so the median is a single middle run.
    const int runs = argc > 1 ? std::atoi(argv[1]) : 11;
    XServer x;
    const auto home = std::filesystem::temp_directory_path() / ("tolvane-bench-" + std::to_string(getpid()));
    std::vector<double> program;
    std::vector<double> bare;
    for (int i = 0; i < runs; ++i) {
        // Alternate so that drift in the machine's load affects both alike.
        program.push_back(first_paint_ms(x, TOLVANE_PRO_PATH, "Tolvane Pro", home));
        bare.push_back(first_paint_ms(x, BARE_WEBVIEW_PATH, "Bare WebView", home));
    }
    std::filesystem::remove_all(home);
    // One failed run in either series aborts the bench before any median is taken.
    if (std::ranges::count(program, -1.0) || std::ranges::count(bare, -1.0)) {
        std::fprintf(stderr, "a window never painted\n");
        return 1;
    }
    const double p = median(program);
    const double b = median(bare);
    std::printf("start-to-first-paint over %d runs: tolvane-pro %.0f ms, bare WebKitGTK %.0f ms, ratio %.2f\n",
                runs, p, b, p / b);
    return 0;
}
