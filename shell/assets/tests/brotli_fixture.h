#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/assets/asset_store.h"

namespace tolvane::testing {

/// `raw` compressed as one Brotli stream, the way the packer stores bodies.
std::vector<std::uint8_t> brotli_compress(std::string_view raw);

std::vector<std::uint8_t> bytes_of(std::string_view text);

/// An asset table built in the test: owns its compressed bodies, keeps entries pointing at them.
class FixtureTable {
  public:
    /// Adds `key` with `raw` compressed.
    FixtureTable& add(std::string key, std::string_view raw);
    /// Adds `key` with `stored` taken as the stored body as it is (e.g. not valid Brotli).
    FixtureTable& add_stored(std::string key, std::vector<std::uint8_t> stored);
    /// Adds `key` sharing the stored body of `existing_key`.
    FixtureTable& add_shared(std::string key, std::string_view existing_key);

    [[nodiscard]] std::vector<StoredAsset> entries() const;

  private:
    struct Row {
        std::string key;
        std::size_t body;
    };
    std::vector<Row> rows_;
    std::vector<std::vector<std::uint8_t>> bodies_;
};

}  // namespace tolvane::testing
