#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/assets/asset_store.h"

namespace tolvane {

struct SemanticVersion {
    unsigned major = 0;
    unsigned minor = 0;
    unsigned patch = 0;

    /// Parses "MAJOR.MINOR.PATCH"; nothing for any other text.
    static std::optional<SemanticVersion> parse(std::string_view text);
    bool operator==(const SemanticVersion&) const = default;
};

/// The application's identity, fixed at build time.
struct PackageInfo {
    std::string product_name;
    SemanticVersion version;
    std::string identifier;
    std::string package_name;
    std::string description;
};

/// Settings of one native window; sizes are logical pixels of the client area.
struct WindowConfig {
    std::string label;
    bool create = true;
    std::string url;  // page path below the application origin
    std::string title;
    int width = 0;
    int height = 0;
    int min_width = 0;
    int min_height = 0;
    std::optional<int> max_width;
    std::optional<int> max_height;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool focus = true;
    bool visible = true;
    bool decorations = true;
    bool drag_drop_enabled = true;  // files dropped on the window go to the shell, not the page
    bool zoom_hotkeys_enabled = false;
    bool incognito = false;
};

/// A raw RGBA image, rows from the top.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> pixels;
};

/// Everything the shell needs before it can run; built once at start and handed over whole.
struct AppContext {
    PackageInfo package;
    std::vector<WindowConfig> windows;
    RgbaImage default_window_icon;
    AssetStore assets;
};

/// The application origin: plain http on a fixed name under .localhost, no port. It must
/// never change, because the engine keeps local storage (and so the session) per origin.
inline constexpr std::string_view kApplicationOrigin = "http://tolvane.localhost";
inline constexpr std::string_view kApplicationHost = "tolvane.localhost";

/// Builds the context from the constant data linked into the program. Throws on a
/// malformed build (bad version text, icon of the wrong size).
AppContext build_app_context();

}  // namespace tolvane
