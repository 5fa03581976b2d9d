/*
 * Wraps libsecp256k1 around one process-wide context: key generation and validation, public key
 * serialisation in compressed (33-byte) and uncompressed (65-byte) form, and ECDSA signing in
 * compact form. The secret lives in a heap-allocated SecretBytes owned by unique_ptr, so moving a
 * PrivateKey moves only the pointer and the secret bytes are never copied. Every operation starts
 * from secret_ and uses the shared context.
 */
#include "server/src/chain/private_key.h"

#include <secp256k1.h>
#include <sodium.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace tolvane::server::chain {

namespace {

// One context for the whole process, randomised once against side channels; after that
// it is only read, which libsecp256k1 allows from many threads.
const secp256k1_context* context() {
    // A function-local static is initialised once, even when the first calls come from several
    // threads at the same time. The seed is wiped once it has been used for randomising.
    static const secp256k1_context* const kContext = [] {
        auto* ctx = secp256k1_context_create(SECP256K1_CONTEXT_NONE);
        std::array<unsigned char, 32> seed{};
        randombytes_buf(seed.data(), seed.size());
        if (secp256k1_context_randomize(ctx, seed.data()) != 1) {
            throw std::runtime_error("secp256k1 context cannot be randomised");
        }
        sodium_memzero(seed.data(), seed.size());
        return ctx;
    }();
    return kContext;
}

// Throws instead of returning an unset key.
secp256k1_pubkey public_key(const crypto::SecretBytes<32>& secret) {
    secp256k1_pubkey key;
    if (secp256k1_ec_pubkey_create(context(), &key, secret.data()) != 1) {
        throw std::runtime_error("secp256k1 public key derivation failed");
    }
    return key;
}

template <std::size_t N>
std::array<unsigned char, N> serialise(const secp256k1_pubkey& key, unsigned flags) {
    std::array<unsigned char, N> out{};
    std::size_t length = N;
    secp256k1_ec_pubkey_serialize(context(), out.data(), &length, &key, flags);
    return out;
}

}  // namespace

PrivateKey::PrivateKey() : secret_(std::make_unique<crypto::SecretBytes<32>>()) {}

// The moved-from key no longer holds a secret and must not be used afterwards.
PrivateKey::PrivateKey(PrivateKey&& other) noexcept : secret_(std::move(other.secret_)) {}

// Draws 32 random bytes until secp256k1_ec_seckey_verify accepts them as a key, so a draw that is
// not a valid key is replaced rather than kept.
PrivateKey PrivateKey::generate() {
    PrivateKey key;
    do {
        randombytes_buf(key.secret_->data(), 32);
    } while (secp256k1_ec_seckey_verify(context(), key.secret_->data()) != 1);
    return key;
}

// The bytes are copied into the wiped buffer before they are checked, so a rejected input also
// ends up in storage that is wiped when the temporary key is destroyed.
std::optional<PrivateKey> PrivateKey::from_bytes(std::string_view bytes) {
    if (bytes.size() != 32) return std::nullopt;
    PrivateKey key;
    std::memcpy(key.secret_->data(), bytes.data(), 32);
    if (secp256k1_ec_seckey_verify(context(), key.secret_->data()) != 1) return std::nullopt;
    return key;
}

CompressedPublicKey PrivateKey::compressed_public_key() const {
    return serialise<33>(public_key(*secret_), SECP256K1_EC_COMPRESSED);
}

UncompressedPublicKey PrivateKey::uncompressed_public_key() const {
    return serialise<65>(public_key(*secret_), SECP256K1_EC_UNCOMPRESSED);
}

CompactSignature PrivateKey::sign(const Digest32& digest) const {
    secp256k1_ecdsa_signature signature;
    if (secp256k1_ecdsa_sign(context(), &signature, digest.data(), secret_->data(), nullptr,
                             nullptr) != 1) {
        throw std::runtime_error("secp256k1 signing failed");
    }
    // The compact form is r followed by s, 32 bytes each.
    CompactSignature out{};
    secp256k1_ecdsa_signature_serialize_compact(context(), out.data(), &signature);
    return out;
}

}  // namespace tolvane::server::chain
