/*
 * Sends input to a window by running xdotool as a child process on the given display, one process
 * per call. Each call succeeds only when xdotool exits with 0 within thirty seconds. The other
 * functions build argument lists for xdotool, whose executable is found by scanning PATH.
 */
#include "tests/window/x_input.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tests/window/x_session.h"

namespace tolvane::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // Using <= lets an empty last entry be tried; "/a:/b" tries /a/xdotool and then /b/xdotool.
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
        if (fs::exists(candidate)) return candidate;
        start = end + 1;
    }
    // With no match the bare name goes to exec unchanged.
    return name;
}

}  // namespace

bool xdotool(const std::string& display, const std::vector<std::string>& arguments) {
    Child tool(on_path("xdotool").string(), arguments, {{"DISPLAY", display}}, "/dev/null");
    return tool.wait_exit(30s) == std::optional<int>(0);
}

bool focus_page(const std::string& display, Window window, int x, int y) {
    const std::string id = std::to_string(window);
    // The chain stops at the first failing call, so no click follows a failed focus.
    return xdotool(display, {"windowfocus", "--sync", id}) &&
           xdotool(display, {"mousemove", "--window", id, std::to_string(x), std::to_string(y)}) &&
           xdotool(display, {"click", "1"});
}

bool press_keys(const std::string& display, const std::vector<std::string>& keys) {
    std::vector<std::string> arguments{"key", "--delay", "150"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    return xdotool(display, arguments);
}

bool type_text(const std::string& display, const std::string& text) {
    return xdotool(display, {"type", "--delay", "60", text});
}

}  // namespace tolvane::testing
