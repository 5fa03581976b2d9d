#pragma once

// A private X server (Xvfb) and a child process under it, for tests of the real window.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::testing {

/// Polls `condition` until it holds or `limit` passes; returns whether it held.
bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds limit);

/// Runs `program` with exactly the environment given (no inherited variables).
class Child {
public:
    Child(const std::string& program, const std::map<std::string, std::string>& environment,
          const std::filesystem::path& stderr_file);
    Child(const std::string& program, const std::vector<std::string>& arguments,
          const std::map<std::string, std::string>& environment, const std::filesystem::path& stderr_file);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    /// The exit code once the process has ended within `limit`; nothing while it runs.
    std::optional<int> wait_exit(std::chrono::milliseconds limit);

private:
    pid_t pid_ = -1;
    std::optional<int> exit_code_;
};

/// An Xvfb server on a free display number, and a client connection to it.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    Display* display() { return display_; }

    /// The top-level window titled `title`, if one is mapped.
    std::optional<Window> find_window(const std::string& title);
    std::pair<int, int> size(Window window);
    /// The pixel at (x, y) of the window as {r, g, b}.
    std::array<int, 3> pixel(Window window, int x, int y);
    /// Asks the window to close, as the title-bar button does.
    void request_close(Window window);

private:
    pid_t server_pid_ = -1;
    std::string name_;
    Display* display_ = nullptr;
};

}  // namespace tolvane::testing
