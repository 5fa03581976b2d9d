/*
 * Builds in-memory asset tables for tests. Bodies are Brotli-compressed, or taken as they are, and
 * each is kept once in a body list. Each keyed row holds only an index into that list, so several
 * keys can share one body. entries() pairs each row's key with its body, in the order the rows
 * were added.
 */
#include "shell/assets/tests/brotli_fixture.h"

#include <brotli/encode.h>

#include <algorithm>
#include <stdexcept>

namespace tolvane::testing {

std::vector<std::uint8_t> brotli_compress(std::string_view raw) {
    // The buffer is sized to the encoder's worst-case bound, so one call always has room. The size
    // is passed in as the capacity and comes back as the number of bytes written, which the resize
    // below trims to.
    std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(raw.size()));
    std::size_t size = out.size();
    if (BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                              raw.size(), reinterpret_cast<const std::uint8_t*>(raw.data()), &size,
                              out.data()) == BROTLI_FALSE) {
        throw std::runtime_error{"Brotli compression failed"};
    }
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

FixtureTable& FixtureTable::add(std::string key, std::string_view raw) {
    return add_stored(std::move(key), brotli_compress(raw));
}

FixtureTable& FixtureTable::add_stored(std::string key, std::vector<std::uint8_t> stored) {
    bodies_.push_back(std::move(stored));
    // The row keeps the index of the body just pushed rather than a pointer, so a later push_back
    // that reallocates bodies_ leaves the row valid.
    rows_.push_back({std::move(key), bodies_.size() - 1});
    return *this;
}

FixtureTable& FixtureTable::add_shared(std::string key, std::string_view existing_key) {
    // Takes the first row with that key. Its body index is reused, so both keys refer to one
    // stored body. A key that is not yet in the table throws instead.
    const auto it = std::find_if(rows_.begin(), rows_.end(),
                                 [&](const Row& row) { return row.key == existing_key; });
    if (it == rows_.end()) {
        throw std::logic_error{"no fixture entry to share"};
    }
    rows_.push_back({std::move(key), it->body});
    return *this;
}

std::vector<StoredAsset> FixtureTable::entries() const {
    std::vector<StoredAsset> entries;
    for (const Row& row : rows_) {
        entries.push_back({row.key, bodies_[row.body]});
    }
    return entries;
}

}  // namespace tolvane::testing
