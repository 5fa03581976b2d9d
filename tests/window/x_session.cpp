/*
 * Runs the processes the window tests need. spawn forks and execs a program with input and output
 * on /dev/null and errors in a file. Child gives spawn its argv and an explicit environment, and
 * reaps the process in wait_exit or kills it on destruction. XServer starts Xvfb, learns its
 * display number through a pipe, and opens a connection for querying or closing top-level windows;
 * wait_until is the polling loop the waits build on.
 */
#include "tests/window/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace tolvane::testing {
namespace {

// The pointers point into texts, so texts must outlive the result and not be resized; the trailing
// null ends the list as exec requires.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (auto& text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

/// Starts a program whose output goes nowhere and whose errors go to `stderr_file`. The child
/// is killed when this process dies, so a crashed test leaves no window or server behind
/// (and none keeps the test runner's output pipe open).
pid_t spawn(std::vector<std::string> argv_text, char** envp, const char* stderr_file, int close_fd = -1) {
    // Built before fork so the child does not allocate.
    std::vector<char*> argv = pointers(argv_text);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int null_fd = open("/dev/null", O_RDWR);
        const int err_fd = open(stderr_file, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Status 127, here and after a failed exec, is what wait_exit then reports.
        if (null_fd < 0 || err_fd < 0) _exit(127);
        dup2(null_fd, STDIN_FILENO);
        dup2(null_fd, STDOUT_FILENO);
        dup2(err_fd, STDERR_FILENO);
        // For Xvfb this is the read end of the display pipe, left open only in the test.
        if (close_fd >= 0) close(close_fd);
        execvpe(argv[0], argv.data(), envp);
        _exit(127);
    }
    return pid;
}

}  // namespace

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        // The condition runs at least once, so a zero limit still gives one check; between checks
        // the thread sleeps 50 ms.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

Child::Child(const std::string& program, const std::map<std::string, std::string>& environment,
             const std::filesystem::path& stderr_file)
    : Child(program, {}, environment, stderr_file) {}

Child::Child(const std::string& program, const std::vector<std::string>& arguments,
             const std::map<std::string, std::string>& environment, const std::filesystem::path& stderr_file) {
    std::vector<std::string> entries;
    // envp points into entries, so entries must live until spawn returns.
    for (const auto& [key, value] : environment) entries.push_back(key + "=" + value);
    std::vector<char*> envp = pointers(entries);
    std::vector<std::string> argv_text{program};
    argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
    pid_ = spawn(std::move(argv_text), envp.data(), stderr_file.c_str());
}

Child::~Child() {
    // A child already reaped by wait_exit is not signalled again.
    if (!exit_code_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::optional<int> Child::wait_exit(std::chrono::milliseconds limit) {
    wait_until(
        [this] {
            if (exit_code_) return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                // A signal death maps to 128 plus its number: SIGKILL, 9, gives 137.
                exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            return exit_code_.has_value();
        },
        limit);
    // Still running at the limit gives nullopt; a later call can still collect the exit.
    return exit_code_;
}

XServer::XServer() {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
    // -displayfd makes Xvfb choose a free display number and write it to the pipe's write end.
    server_pid_ = spawn({"Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0",
                         "1600x1200x24", "-nolisten", "tcp"},
                        environ, "/dev/null", pipe_fds[0]);
    // Without this close the read below would never see end of file if Xvfb died before writing.
    close(pipe_fds[1]);

    // Xvfb writes its display number and a newline once it accepts connections.
    std::string number;
    char c = 0;
    while (read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipe_fds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not start");
    name_ = ":" + number;
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) throw std::runtime_error("cannot connect to " + name_);
    // A window may be destroyed between listing and querying it; Xlib's default handler
    // would end the process for that. The calls report failure by their results instead.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

XServer::~XServer() {
    if (display_) XCloseDisplay(display_);
    if (server_pid_ > 0) {
        kill(server_pid_, SIGTERM);
        waitpid(server_pid_, nullptr, 0);
    }
}

std::optional<Window> XServer::find_window(const std::string& title) {
    Window root = DefaultRootWindow(display_);
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::optional<Window> found;
    // Only direct children of the root are searched, and the first viewable one whose name equals
    // title exactly wins.
    if (XQueryTree(display_, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            char* name = nullptr;
            if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable &&
                XFetchName(display_, children[i], &name) && name) {
                if (title == name) found = children[i];
            }
            if (name) XFree(name);
        }
        if (children) XFree(children);
    }
    return found;
}

std::pair<int, int> XServer::size(Window window) {
    XWindowAttributes attributes{};
    // {0, 0} when the query fails, as for a destroyed window.
    if (!XGetWindowAttributes(display_, window, &attributes)) return {0, 0};
    return {attributes.width, attributes.height};
}

std::array<int, 3> XServer::pixel(Window window, int x, int y) {
    XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
    // {-1, -1, -1} lies outside every colour range the tests check.
    if (!image) return {-1, -1, -1};
    const unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Red, green and blue come from bits 16–23, 8–15 and 0–7 of the pixel value.
    return {static_cast<int>((value >> 16) & 0xff), static_cast<int>((value >> 8) & 0xff),
            static_cast<int>(value & 0xff)};
}

void XServer::request_close(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    // A WM_PROTOCOLS message carrying WM_DELETE_WINDOW lets the program handle the close itself
    // rather than having its window destroyed.
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    // Flushing sends the event now instead of with the next request.
    XFlush(display_);
}

}  // namespace tolvane::testing
