#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tolvane::server::chain {

using Digest32 = std::array<unsigned char, 32>;
using Digest20 = std::array<unsigned char, 20>;

Digest32 sha256(std::string_view bytes);
/// SHA-256 applied twice, Bitcoin's transaction and checksum hash.
Digest32 double_sha256(std::string_view bytes);
/// RIPEMD-160 of SHA-256: the key hash of a P2WPKH address.
Digest20 hash160(std::string_view bytes);
/// Keccak-256 as Ethereum uses it (the original padding, not SHA3-256).
Digest32 keccak256(std::string_view bytes);

/// Lowercase hex of any byte range.
std::string to_hex(std::string_view bytes);
template <std::size_t N>
std::string to_hex(const std::array<unsigned char, N>& bytes) {
    return to_hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), N));
}
template <std::size_t N>
std::string_view as_bytes(const std::array<unsigned char, N>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), N};
}

}  // namespace tolvane::server::chain
