#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "server/src/chain/hashes.h"
#include "server/src/crypto/secret_bytes.h"

namespace tolvane::server::chain {

using CompressedPublicKey = std::array<unsigned char, 33>;
using UncompressedPublicKey = std::array<unsigned char, 65>;
using CompactSignature = std::array<unsigned char, 64>;

/// A secp256k1 private key (libsecp256k1). The key bytes are wiped when the object ends;
/// it cannot be copied. Thread-safe: each call uses the shared read-only context.
class PrivateKey {
  public:
    /// A fresh key from the operating system's random source.
    static PrivateKey generate();
    /// The key of 32 big-endian bytes, or nullopt when they are not a valid key (0 or ≥ n).
    static std::optional<PrivateKey> from_bytes(std::string_view bytes);

    PrivateKey(PrivateKey&& other) noexcept;
    PrivateKey& operator=(PrivateKey&&) = delete;
    ~PrivateKey() = default;

    [[nodiscard]] const crypto::SecretBytes<32>& bytes() const { return *secret_; }
    [[nodiscard]] CompressedPublicKey compressed_public_key() const;
    [[nodiscard]] UncompressedPublicKey uncompressed_public_key() const;
    /// A deterministic (RFC 6979) ECDSA signature of `digest`, low-S, in compact form.
    [[nodiscard]] CompactSignature sign(const Digest32& digest) const;

  private:
    PrivateKey();
    std::unique_ptr<crypto::SecretBytes<32>> secret_;
};

}  // namespace tolvane::server::chain
