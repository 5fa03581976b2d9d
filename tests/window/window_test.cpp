// The real program in a real window on a private X server.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/window/local_service.h"
#include "tests/window/screen_probe.h"
#include "tests/window/x_input.h"
#include "tests/window/x_session.h"

namespace tolvane::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string read_file(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = fs::temp_directory_path() / ("tolvane-window-" + std::to_string(getpid()));
        fs::remove_all(home_);
        fs::create_directories(home_);
    }
    void TearDown() override { fs::remove_all(home_); }

    /// The program's environment, with its profile and caches under `home` (the test's own by default).
    std::map<std::string, std::string> environment(const std::string& display, const fs::path& home = {}) const {
        const fs::path& root = home.empty() ? home_ : home;
        std::map<std::string, std::string> env{
            {"HOME", root.string()},
            {"XDG_DATA_HOME", (root / "data").string()},
            {"XDG_CACHE_HOME", (root / "cache").string()},
            {"XDG_RUNTIME_DIR", root.string()},
            {"PATH", std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"},
            {"NO_AT_BRIDGE", "1"},
        };
        if (!display.empty()) env["DISPLAY"] = display;
        return env;
    }

    fs::path home_;
};

bool is_screen_background(const std::array<int, 3>& rgb) {
    // hsl(210 50% 10%) is rgb(13 26 38); the gradient only warms the far corner.
    const std::array<int, 3> navy{13, 26, 38};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(rgb[i] - navy[i]) > 6) return false;
    }
    return true;
}

TEST_F(WindowTest, OpensTheTitledWindowPaintsThePageKeepsItsMinimumAndExitsZeroOnClose) {
    XServer x;
    Child program(TOLVANE_PRO_PATH, environment(x.name()), home_ / "stderr.txt");

    std::optional<Window> window;
    ASSERT_TRUE(wait_until([&] { return (window = x.find_window("Tolvane Pro")).has_value(); }, 30s))
        << read_file(home_ / "stderr.txt");
    EXPECT_EQ(x.size(*window), std::pair(1200, 800));
    EXPECT_TRUE(fs::is_directory(home_ / "data" / "com.tolvane.pro" / "WebKit"));

    // The page paints the screen background (and the page title never replaces ours).
    ASSERT_TRUE(wait_until([&] { return is_screen_background(x.pixel(*window, 40, 40)); }, 30s))
        << "pixel at (40,40): " << x.pixel(*window, 40, 40)[0] << "," << x.pixel(*window, 40, 40)[1]
        << "," << x.pixel(*window, 40, 40)[2];
    EXPECT_TRUE(x.find_window("Tolvane Pro").has_value());

    XResizeWindow(x.display(), *window, 400, 300);
    XFlush(x.display());
    EXPECT_TRUE(wait_until([&] { return x.size(*window) == std::pair(800, 600); }, 10s))
        << x.size(*window).first << "x" << x.size(*window).second;

    x.request_close(*window);
    EXPECT_EQ(program.wait_exit(20s), std::optional<int>(0)) << read_file(home_ / "stderr.txt");
}

TEST_F(WindowTest, ExitsWith101AndAFatalLineWhenThereIsNoDisplay) {
    Child program(TOLVANE_PRO_PATH, environment(""), home_ / "stderr.txt");
    EXPECT_EQ(program.wait_exit(20s), std::optional<int>(101));
    EXPECT_NE(read_file(home_ / "stderr.txt").find("fatal:"), std::string::npos);
}

/// Waits until the window shows `wanted`; on failure says what it showed instead.
::testing::AssertionResult shows(XServer& x, Window window, Screen wanted) {
    Screen seen = Screen::other;
    if (wait_until([&] { return (seen = probe_screen(x, window)) == wanted; }, 90s)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected " << to_string(wanted) << ", the window shows " << to_string(seen);
}

/// One run of the program on a profile: from its first screen, the keys and text given, to `last`.
struct ProgramRun {
    XServer& x;
    Child program;
    Window window = 0;

    ProgramRun(XServer& server, const std::map<std::string, std::string>& env, const fs::path& stderr_file)
        : x(server), program(TOLVANE_PRO_PATH, env, stderr_file) {}

    ::testing::AssertionResult opened() {
        std::optional<Window> found;
        if (!wait_until([&] { return (found = x.find_window("Tolvane Pro")).has_value(); }, 60s)) {
            return ::testing::AssertionFailure() << "no window";
        }
        window = *found;
        return ::testing::AssertionSuccess();
    }

    /// From the welcome screen through one of its buttons to the form, then the credentials.
    ::testing::AssertionResult submit_form(int button_tabs, const std::string& email, const std::string& password) {
        if (auto welcome = shows(x, window, Screen::welcome); !welcome) return welcome;
        std::vector<std::string> to_button(static_cast<std::size_t>(button_tabs), "Tab");
        to_button.emplace_back("Return");
        if (!focus_page(x.name(), window, 40, 40) || !press_keys(x.name(), to_button)) {
            return ::testing::AssertionFailure() << "xdotool failed";
        }
        if (auto form = shows(x, window, Screen::sign_in); !form) return form;
        const bool typed = press_keys(x.name(), {"Tab"}) && type_text(x.name(), email) &&
                           press_keys(x.name(), {"Tab"}) && type_text(x.name(), password) &&
                           press_keys(x.name(), {"Return"});
        return typed ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "xdotool failed";
    }

    std::optional<int> close() {
        x.request_close(window);
        return program.wait_exit(60s);
    }
};

TEST_F(WindowTest, ANewUserSignsUpAndAnotherSignsInFromTheWindowAndStaysSignedInAfterARestart) {
    if (std::string(TOLVANE_SERVICE_URL).empty()) GTEST_SKIP() << "the page was built without a service address";
    ASSERT_TRUE(fs::is_directory(TOLVANE_TEST_SERVICE_DATA)) << "run through make test";
    LocalService service(TOLVANE_SERVER_PATH, TOLVANE_TEST_SERVICE_DATA, TOLVANE_SERVICE_URL, home_ / "service.txt");
    ASSERT_TRUE(service.ready()) << read_file(home_ / "service.txt");
    XServer x;
    const std::string tag = std::to_string(getpid()) + "-" + std::to_string(time(nullptr));

    // A new user creates an account ("Create New Wallet" is the first button) and lands signed in.
    {
        ProgramRun run(x, environment(x.name(), home_ / "newcomer"), home_ / "stderr.txt");
        ASSERT_TRUE(run.opened()) << read_file(home_ / "stderr.txt");
        ASSERT_TRUE(run.submit_form(1, "newcomer-" + tag + "@example.com", "secret-1"));
        EXPECT_TRUE(shows(x, run.window, Screen::signed_in)) << read_file(home_ / "stderr.txt");
        EXPECT_EQ(run.close(), std::optional<int>(0));
    }

    // On a fresh profile, an existing account signs in through "Sign In", the second button.
    const fs::path profile = home_ / "returning";
    {
        ProgramRun run(x, environment(x.name(), profile), home_ / "stderr.txt");
        ASSERT_TRUE(run.opened()) << read_file(home_ / "stderr.txt");
        ASSERT_TRUE(run.submit_form(2, "newcomer-" + tag + "@example.com", "secret-1"));
        ASSERT_TRUE(shows(x, run.window, Screen::signed_in)) << read_file(home_ / "stderr.txt");
        EXPECT_EQ(run.close(), std::optional<int>(0));
    }

    // Started again on that profile, the program opens signed in.
    {
        ProgramRun run(x, environment(x.name(), profile), home_ / "stderr.txt");
        ASSERT_TRUE(run.opened()) << read_file(home_ / "stderr.txt");
        EXPECT_TRUE(shows(x, run.window, Screen::signed_in)) << read_file(home_ / "stderr.txt");
        EXPECT_EQ(run.close(), std::optional<int>(0));
    }
}

}  // namespace
}  // namespace tolvane::testing
