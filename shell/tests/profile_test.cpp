#include "shell/profile.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace tolvane {
namespace {

namespace fs = std::filesystem;

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("profile-test-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "home");
        saved_xdg_ = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
        saved_home_ = getenv("HOME") ? getenv("HOME") : "";
        setenv("HOME", (root_ / "home").c_str(), 1);
    }
    void TearDown() override {
        setenv("HOME", saved_home_.c_str(), 1);
        if (saved_xdg_.empty()) unsetenv("XDG_DATA_HOME");
        else setenv("XDG_DATA_HOME", saved_xdg_.c_str(), 1);
        fs::remove_all(root_);
    }
    fs::path root_;
    std::string saved_xdg_;
    std::string saved_home_;
};

TEST_F(ProfileTest, CreatesTheOwnerOnlyFolderUnderXdgDataHome) {
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    auto profile = prepare_profile("com.tolvane.pro");
    ASSERT_TRUE(profile.ok()) << profile.error();
    EXPECT_EQ(profile.value().root, root_ / "data" / "com.tolvane.pro");
    EXPECT_TRUE(fs::is_directory(profile.value().engine_data));
    EXPECT_TRUE(fs::is_directory(profile.value().engine_cache));
    EXPECT_EQ(fs::status(profile.value().root).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(ProfileTest, FallsBackToHomeWhenXdgDataHomeIsUnsetOrRelative) {
    for (const char* xdg : {static_cast<const char*>(nullptr), "relative/path"}) {
        if (xdg) setenv("XDG_DATA_HOME", xdg, 1);
        else unsetenv("XDG_DATA_HOME");
        auto profile = prepare_profile("com.tolvane.pro");
        ASSERT_TRUE(profile.ok()) << profile.error();
        EXPECT_EQ(profile.value().root, root_ / "home" / ".local" / "share" / "com.tolvane.pro");
    }
}

TEST_F(ProfileTest, KeepsWhatAnExistingProfileHolds) {
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ASSERT_TRUE(prepare_profile("com.tolvane.pro").ok());
    const fs::path kept = root_ / "data" / "com.tolvane.pro" / "WebKit" / "localstorage";
    fs::create_directories(kept);
    ASSERT_TRUE(prepare_profile("com.tolvane.pro").ok());
    EXPECT_TRUE(fs::exists(kept));
}

TEST_F(ProfileTest, ReportsAFolderThatCannotBeCreated) {
    // A file where the data folder should be.
    const fs::path blocker = root_ / "file";
    { std::ofstream(blocker) << "x"; }
    setenv("XDG_DATA_HOME", blocker.c_str(), 1);
    auto profile = prepare_profile("com.tolvane.pro");
    ASSERT_FALSE(profile.ok());
    EXPECT_NE(profile.error().find("cannot create"), std::string::npos);
}

}  // namespace
}  // namespace tolvane
