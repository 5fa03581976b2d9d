#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tolvane {

/// One entry of an asset table: the request key ("/assets/app.js") and its Brotli-compressed
/// body. Both views point into constant data that outlives the program's use of the table.
struct StoredAsset {
    std::string_view key;
    std::span<const std::uint8_t> body;
};

}  // namespace tolvane
