/*
 * Checks AssetStore against tables built with the Brotli fixture. The cases cover exact-key
 * lookup, bodies beyond the 4 KiB windows, each kind of bad stream read as absent, shared bodies,
 * and the first-wins rule for duplicate keys.
 */
#include "shell/assets/asset_store.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/assets/tests/brotli_fixture.h"

namespace tolvane {
namespace {

using testing::brotli_compress;
using testing::bytes_of;
using testing::FixtureTable;

TEST(AssetStore, FindsABodyOnlyUnderItsExactKey) {
    FixtureTable table;
    table.add("/index.html", "<!doctype html>");
    const auto entries = table.entries();
    const AssetStore store{entries};

    EXPECT_EQ(store.lookup("/index.html"), bytes_of("<!doctype html>"));
    for (const char* near_miss :
         {"index.html", "/INDEX.HTML", "/index.htm", "/index.html/", "/index.html ", "", "/"}) {
        EXPECT_EQ(store.lookup(near_miss), std::nullopt) << '"' << near_miss << '"';
    }
}

TEST(AssetStore, DecompressesBodiesLargerThanTheWorkingWindowsEveryTime) {
    // Compressed well over 4 KiB and expanding far beyond the compressed length, so both the
    // input slices and the growth of the result are exercised.
    std::string big;
    // The varying numbers keep the text from compressing below the 4096 bytes the assert requires;
    // the loop stops once the text reaches a million bytes.
    for (int i = 0; big.size() < 1'000'000; ++i) {
        big += "line " + std::to_string(i * 7919 % 100'003) + " of the body\n";
    }
    FixtureTable table;
    table.add("/big.txt", big);
    const auto entries = table.entries();
    ASSERT_GT(entries[0].body.size(), 4096U);
    const AssetStore store{entries};

    EXPECT_EQ(store.lookup("/big.txt"), bytes_of(big));
    // The repeat shows that a second decompression of the same entry still yields the full body.
    EXPECT_EQ(store.lookup("/big.txt"), bytes_of(big));
}

TEST(AssetStore, TreatsABodyThatDoesNotDecompressAsAbsent) {
    const std::string text(20'000, 'x');
    auto truncated = brotli_compress(text);
    // Dropping the last byte truncates the stream, and appending a zero leaves a stray byte after
    // it; brotli_decompress rejects each through a different check.
    truncated.pop_back();
    auto trailing = brotli_compress(text);
    trailing.push_back(0);
    auto flipped = brotli_compress("some text that is long enough to flip a byte inside");
    flipped[flipped.size() / 2] ^= 0xFF;

    FixtureTable table;
    // An empty body leaves the decoder wanting input with no bytes left, so it counts as
    // truncated.
    table.add_stored("/empty", {})
        .add_stored("/garbage", bytes_of("not brotli at all"))
        .add_stored("/truncated", truncated)
        .add_stored("/trailing", trailing)
        .add_stored("/flipped", flipped);
    const auto entries = table.entries();
    const AssetStore store{entries};

    for (const auto& entry : entries) {
        EXPECT_EQ(store.lookup(entry.key), std::nullopt) << entry.key;
    }
}

TEST(AssetStore, AnswersSharedBodiesWithIdenticalBytes) {
    FixtureTable table;
    table.add("/assets/logo.png", "\x89PNG\r\n\x1A\n picture")
        .add_shared("/favicon.png", "/assets/logo.png");
    const auto entries = table.entries();
    const AssetStore store{entries};

    const auto logo = store.lookup("/assets/logo.png");
    ASSERT_TRUE(logo);
    EXPECT_EQ(store.lookup("/favicon.png"), logo);
}

TEST(AssetStore, LetsTheFirstOfTwoEqualKeysWin) {
    FixtureTable table;
    // Stable sorting keeps "first b" ahead of "second b" even after "/a" moves in front, so
    // lookup's lower_bound lands on it.
    table.add("/b", "first b").add("/a", "a").add("/b", "second b");
    const auto entries = table.entries();
    const AssetStore store{entries};

    EXPECT_EQ(store.lookup("/b"), bytes_of("first b"));
    EXPECT_EQ(store.lookup("/a"), bytes_of("a"));
}

}  // namespace
}  // namespace tolvane
