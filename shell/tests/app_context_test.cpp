#include "shell/app_context.h"

#include <gtest/gtest.h>

#include "shell/assets/embedded_assets.h"

namespace tolvane {
namespace {

TEST(SemanticVersion, ParsesOnlyThreeDottedNumbers) {
    struct Case {
        std::string_view text;
        std::optional<SemanticVersion> version;
    };
    const Case cases[] = {
        {"1.0.0", SemanticVersion{1, 0, 0}},
        {"10.20.30", SemanticVersion{10, 20, 30}},
        {"1.0", std::nullopt},
        {"1.0.0.0", std::nullopt},
        {"1..0", std::nullopt},
        {"v1.0.0", std::nullopt},
        {"1.0.0-beta", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SemanticVersion::parse(c.text), c.version) << c.text;
}

TEST(AppContext, DescribesTheOneMainWindow) {
    const AppContext context = build_app_context();
    EXPECT_EQ(context.package.product_name, "Tolvane Pro");
    EXPECT_EQ(context.package.version, (SemanticVersion{1, 0, 0}));
    EXPECT_EQ(context.package.identifier, "com.tolvane.pro");

    ASSERT_EQ(context.windows.size(), 1u);
    const WindowConfig& window = context.windows.front();
    EXPECT_TRUE(window.create);
    EXPECT_EQ(window.title, "Tolvane Pro");
    EXPECT_EQ(std::pair(window.width, window.height), std::pair(1200, 800));
    EXPECT_EQ(std::pair(window.min_width, window.min_height), std::pair(800, 600));
    EXPECT_FALSE(window.max_width.has_value());
    EXPECT_FALSE(window.max_height.has_value());
    EXPECT_TRUE(window.resizable);
    EXPECT_FALSE(window.zoom_hotkeys_enabled);
    EXPECT_FALSE(window.incognito);

    EXPECT_EQ(context.default_window_icon.pixels.size(), 4096u);
    // Opaque navy corner pixel.
    const auto& px = context.default_window_icon.pixels;
    EXPECT_EQ(px[3], 255);
    EXPECT_LT(px[0], 40);
    EXPECT_GT(px[2], px[0]);
}

TEST(EmbeddedPage, EveryBodyDecompressesAndTheFaviconSharesTheLogo) {
    const AssetStore store(embedded_assets());
    for (const StoredAsset& asset : embedded_assets()) {
        auto body = store.lookup(asset.key);
        ASSERT_TRUE(body.has_value()) << asset.key;
        EXPECT_FALSE(body->empty()) << asset.key;
    }
    EXPECT_EQ(store.lookup("/favicon.png"), store.lookup("/assets/logo-Clw1gNGH.png"));
}

}  // namespace
}  // namespace tolvane
