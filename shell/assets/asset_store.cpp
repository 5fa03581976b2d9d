#include "shell/assets/asset_store.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <memory>

namespace tolvane {
namespace {

constexpr std::size_t kWindowSize = 4096;

struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};
using DecoderPtr = std::unique_ptr<BrotliDecoderState, DecoderDeleter>;

bool key_less(const StoredAsset& a, const StoredAsset& b) { return a.key < b.key; }

}  // namespace

AssetStore::AssetStore(std::span<const StoredAsset> entries)
    : sorted_(entries.begin(), entries.end()) {
    // Stable, so that of two equal keys the earlier entry comes first and wins the lookup.
    std::stable_sort(sorted_.begin(), sorted_.end(), key_less);
}

std::optional<std::vector<std::uint8_t>> AssetStore::lookup(std::string_view key) const {
    const auto it =
        std::lower_bound(sorted_.begin(), sorted_.end(), StoredAsset{key, {}}, key_less);
    if (it == sorted_.end() || it->key != key) {
        return std::nullopt;
    }
    return brotli_decompress(it->body);
}

std::optional<std::vector<std::uint8_t>> brotli_decompress(
    std::span<const std::uint8_t> compressed) {
    const DecoderPtr decoder{BrotliDecoderCreateInstance(nullptr, nullptr, nullptr)};
    if (!decoder) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> result;
    result.reserve(compressed.size());
    std::array<std::uint8_t, kWindowSize> out_window{};

    // The compressed bytes already sit in constant memory, so the input window is a slice of
    // them rather than a copy.
    std::size_t consumed = 0;
    for (;;) {
        const std::size_t slice = std::min(kWindowSize, compressed.size() - consumed);
        std::size_t available_in = slice;
        const std::uint8_t* next_in = compressed.data() + consumed;
        BrotliDecoderResult status = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
        while (status == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
            std::size_t available_out = out_window.size();
            std::uint8_t* next_out = out_window.data();
            status = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                                   &available_out, &next_out, nullptr);
            result.insert(result.end(), out_window.data(), next_out);
        }
        consumed += slice - available_in;
        switch (status) {
            case BROTLI_DECODER_RESULT_SUCCESS:
                // Bytes after the end of the stream mean the body is not what the packer wrote.
                if (consumed != compressed.size()) {
                    return std::nullopt;
                }
                return result;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
                if (consumed == compressed.size()) {
                    return std::nullopt;  // truncated
                }
                break;
            default:
                return std::nullopt;
        }
    }
}

}  // namespace tolvane
