#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "server/src/crypto/secret_bytes.h"

namespace tolvane::server::crypto {

/// A private key sealed with AES-256-GCM: ciphertext followed by the 16-byte tag, and the
/// 12-byte nonce it was sealed with.
struct SealedKey {
    std::string ciphertext;
    std::string nonce;
};

/// Seals and opens wallet keys under the data folder's key-encryption key. The associated
/// data binds a sealed key to its wallet, so a sealed key copied to another wallet's row
/// does not open. Thread-safe (each call has its own cipher context).
class KeyBox {
  public:
    /// `kek_hex`: 64 hex digits. Throws std::invalid_argument for anything else.
    explicit KeyBox(std::string_view kek_hex);

    /// Seals `key` with a fresh random nonce.
    [[nodiscard]] SealedKey seal(const SecretBytes<32>& key,
                                 std::string_view associated_data) const;
    /// Opens a sealed key into `out`; false when the tag does not verify (a changed byte in
    /// ciphertext, tag, nonce or associated data, or another key-encryption key).
    bool open(const SealedKey& sealed, std::string_view associated_data,
              SecretBytes<32>& out) const;

  private:
    std::unique_ptr<SecretBytes<32>> kek_;
};

}  // namespace tolvane::server::crypto
