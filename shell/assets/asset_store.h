#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "shell/assets/stored_asset.h"

namespace tolvane {

/// Read-only table of Brotli-compressed resources, looked up by exact key.
///
/// Bodies stay compressed: every lookup decompresses anew and nothing is cached. The store keeps
/// views into the entries it is given, which must outlive it (generated tables are constant data).
/// Lookups are const and may run concurrently from any thread.
class AssetStore {
  public:
    /// Indexes `entries` once. When a key occurs twice, the first entry wins.
    explicit AssetStore(std::span<const StoredAsset> entries);

    /// The decompressed body stored under exactly `key`, or nothing when the key is absent or
    /// its body is not a complete, valid Brotli stream. Throws only std::bad_alloc.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> lookup(std::string_view key) const;

  private:
    std::vector<StoredAsset> sorted_;
};

/// Decompresses one complete Brotli stream; nothing when it is invalid, truncated or followed by
/// stray bytes. Works through 4 KiB input and output windows; the result starts with room for
/// `compressed.size()` bytes and grows as needed.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> brotli_decompress(
    std::span<const std::uint8_t> compressed);

}  // namespace tolvane
