// The real program in a real window on a private X server.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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

    std::map<std::string, std::string> environment(const std::string& display) const {
        std::map<std::string, std::string> env{
            {"HOME", home_.string()},
            {"XDG_DATA_HOME", (home_ / "data").string()},
            {"XDG_CACHE_HOME", (home_ / "cache").string()},
            {"XDG_RUNTIME_DIR", home_.string()},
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

}  // namespace
}  // namespace tolvane::testing
