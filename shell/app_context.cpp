/*
 * Builds the single AppContext the shell starts from, using constants linked into the program.
 * SemanticVersion::parse reads the build's version text. build_app_context checks that text and
 * the icon's byte count, then fills in the package identity, one main window and an asset store
 * over the embedded table. A failed check throws, so no half-valid context is ever returned.
 */
#include "shell/app_context.h"

#include <charconv>
#include <stdexcept>

#include "shell/assets/embedded_assets.h"
#include "tolvane_window_icon.h"

namespace tolvane {

// Reads exactly three dot-separated unsigned decimals with std::from_chars: "1.2.3" gives {1, 2,
// 3}, while "1.2", "1.2.3-beta", " 1.2.3", "+1.2.3" or a number too large for unsigned give
// nothing.
std::optional<SemanticVersion> SemanticVersion::parse(std::string_view text) {
    SemanticVersion version;
    unsigned* parts[] = {&version.major, &version.minor, &version.patch};
    const char* it = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < 3; ++i) {
        auto [next, ec] = std::from_chars(it, end, *parts[i]);
        if (ec != std::errc{} || next == it) return std::nullopt;
        it = next;
        if (i < 2) {
            if (it == end || *it != '.') return std::nullopt;
            ++it;
        }
    }
    if (it != end) return std::nullopt;
    return version;
}

AppContext build_app_context() {
    auto version = SemanticVersion::parse(TOLVANE_VERSION);
    if (!version) throw std::runtime_error("invalid version text");

    constexpr int kIconSide = 32;
    // 32 * 32 pixels at 4 bytes each is 4096 bytes; any other length throws.
    if (kWindowIconRgba.size() != std::size_t{kIconSide} * kIconSide * 4) {
        throw std::runtime_error("window icon is not 32x32 RGBA");
    }

    WindowConfig main_window;
    main_window.label = "main";
    main_window.url = "index.html";
    main_window.title = "Tolvane Pro";
    main_window.width = 1200;
    main_window.height = 800;
    main_window.min_width = 800;
    main_window.min_height = 600;

    return AppContext{
        .package = {.product_name = "Tolvane Pro",
                    .version = *version,
                    .identifier = "com.tolvane.pro",
                    .package_name = "tolvane-pro",
                    .description = "Secure cryptocurrency wallet manager"},
        .windows = {main_window},
        .default_window_icon = {.width = kIconSide, .height = kIconSide, .pixels = kWindowIconRgba},
        .assets = AssetStore(embedded_assets()),
    };
}

}  // namespace tolvane
