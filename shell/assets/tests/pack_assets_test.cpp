// Checks what tolvane-pack-assets generates: the fixture folder is packed and linked in by the
// build (tolvane_embed_page / tolvane_embed_raw), and the tool is also run here on bad input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "shell/assets/asset_store.h"
#include "shell/assets/embedded_assets.h"
#include "shell/assets/resource_handler.h"
#include "tolvane_test_raw.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

// The fixture folder's location comes from the build as a macro.
const fs::path kFixtureDir = TOLVANE_FIXTURE_PAGE_DIR;

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in{path, std::ios::binary};
    return {std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
}

std::map<std::string, std::vector<std::uint8_t>> fixture_files() {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator{kFixtureDir}) {
        if (entry.is_regular_file()) {
            // Keys are "/" plus the relative path in generic form, so separators are always
            // forward slashes, as in the generated table.
            files["/" + entry.path().lexically_relative(kFixtureDir).generic_string()] =
                read_bytes(entry.path());
        }
    }
    return files;
}

TEST(PackAssets, GeneratedTableHoldsEveryFileUnderItsPathAndRoundTrips) {
    const auto files = fixture_files();
    const auto entries = embedded_assets();
    // Equal counts plus the lookup of every file below rule out both missing and extra entries.
    ASSERT_EQ(entries.size(), files.size());
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                               [](const auto& a, const auto& b) { return a.key < b.key; }));

    const AssetStore store{entries};
    for (const auto& [key, bytes] : files) {
        EXPECT_EQ(store.lookup(key), bytes) << key;
    }
}

TEST(PackAssets, StoresIdenticalFilesOnce) {
    // Maps each decoded content to the set of distinct stored-body addresses. Identical files must
    // share one stored body, not just decode to equal bytes.
    std::map<std::vector<std::uint8_t>, std::set<const std::uint8_t*>> stored_by_content;
    const AssetStore store{embedded_assets()};
    for (const StoredAsset& entry : embedded_assets()) {
        stored_by_content[*store.lookup(entry.key)].insert(entry.body.data());
    }
    // The fixture holds the same picture twice (/assets/logo.png, /favicon.png).
    ASSERT_LT(stored_by_content.size(), embedded_assets().size());
    for (const auto& [content, stored] : stored_by_content) {
        // More than one address for the same content would mean that content was stored twice.
        EXPECT_EQ(stored.size(), 1U);
    }
}

TEST(PackAssets, GeneratedTableServesThroughTheHandler) {
    const AssetStore store{embedded_assets()};
    // Both the space and the two-byte é are percent-encoded here, while the file on disk carries
    // the raw bytes. Serving it therefore proves the handler decodes the target before looking it
    // up.
    const ResourceResponse named = handle_resource_request(store, "/caf%C3%A9%20menu.txt");
    EXPECT_EQ(named.body, read_bytes(kFixtureDir / "caf\xC3\xA9 menu.txt"));
    EXPECT_EQ(named.content_type, "text/plain");

    // "/guide/" has no entry of its own and is answered from the guide folder's index.html.
    const ResourceResponse guide = handle_resource_request(store, "/guide/");
    EXPECT_EQ(guide.body, read_bytes(kFixtureDir / "guide/index.html"));

    // The type comes from the stored content as well as the name, so both rules have to agree on
    // image/png here.
    EXPECT_EQ(handle_resource_request(store, "/favicon.png").content_type, "image/png");
}

TEST(PackAssets, RawModeEmbedsTheBytesUncompressed) {
    const auto expected = read_bytes(kFixtureDir / "assets/logo.png");
    // raw_logo must be a fixed-extent span, so its size is known at compile time.
    static_assert(decltype(testing::raw_logo)::extent != std::dynamic_extent);
    EXPECT_EQ(std::vector<std::uint8_t>(testing::raw_logo.begin(), testing::raw_logo.end()),
              expected);
}

class PackAssetsTool : public ::testing::Test {
  protected:
    void SetUp() override {
        // The directory name combines the run's random seed and the test name, so separate runs
        // and tests do not share a folder. remove_all first clears anything a crashed earlier run
        // left behind.
        dir_ =
            fs::temp_directory_path() /
            ("tolvane-pack-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "page/assets");
        std::ofstream{dir_ / "page/assets/app.js"} << "export {};\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the tool on the temporary page; the exit status.
    int pack(const std::string& options) {
        // The tool path and both directories are wrapped in single quotes for the shell, and the
        // tool's error output is discarded.
        const std::string command = std::string{"'"} + TOLVANE_PACK_TOOL + "' " + options + " '" +
                                    (dir_ / "page").string() + "' '" + out().string() +
                                    "' 2>/dev/null";
        return std::system(command.c_str());
    }
    fs::path out() const { return dir_ / "out.cpp"; }

    fs::path dir_;
};

TEST_F(PackAssetsTool, RefusesAPageWithoutAnEntryDocument) {
    // The page holds only assets/app.js and no index.html, so the tool must fail without writing
    // any output.
    EXPECT_NE(pack(""), 0);
    EXPECT_FALSE(fs::exists(out()));
}

TEST_F(PackAssetsTool, RefusesFilesThatDifferFromTheExpectedKeys) {
    std::ofstream{dir_ / "page/index.html"} << "<p>x</p>";
    // The expected keys must match the files exactly. One missing key or one extra key each makes
    // the tool fail, and no output is left behind.
    EXPECT_NE(pack("--expect-key /index.html"), 0);
    EXPECT_NE(pack("--expect-key /index.html --expect-key /assets/app.js --expect-key /x"), 0);
    EXPECT_FALSE(fs::exists(out()));

    // Only the exact set succeeds and produces the output file.
    EXPECT_EQ(pack("--expect-key /index.html --expect-key /assets/app.js"), 0);
    EXPECT_TRUE(fs::exists(out()));
}

}  // namespace
}  // namespace tolvane
