#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tolvane {

/// The content type a resource is served with, from its body and the request path (not the key
/// of a fallback): a path ending in ".svg" goes by its extension; otherwise a recognised leading
/// signature wins unless it only says "text/plain"; otherwise the extension decides.
[[nodiscard]] std::string_view content_type_for(std::string_view path,
                                                std::span<const std::uint8_t> body);

/// The type named by the body's leading bytes (pictures, archives, audio, video, documents,
/// fonts, HTML, XML, shell scripts; a byte-order mark reads as "text/plain"), or nothing.
[[nodiscard]] std::optional<std::string_view> sniff_content_type(
    std::span<const std::uint8_t> body);

/// The type for the text after the last "." of `path`; "text/html" for any other extension
/// and for a path without ".".
[[nodiscard]] std::string_view content_type_for_extension(std::string_view path);

}  // namespace tolvane
