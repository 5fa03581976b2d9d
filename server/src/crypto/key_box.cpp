/*
 * Encrypts and decrypts 32-byte keys with AES-256-GCM through OpenSSL, using a key-encryption key
 * decoded from hex by libsodium. seal draws a fresh random nonce and writes the 32 ciphertext
 * bytes followed by the 16-byte tag. open checks both lengths, feeds the same associated data and
 * accepts the result only when the tag verifies. Each call builds its own cipher context, freed
 * when the call ends.
 */
#include "server/src/crypto/key_box.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace tolvane::server::crypto {

namespace {

constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
constexpr int kKeyBytes = 32;

// Owns one EVP context for one call and frees it on every exit path, including the throw from a
// failed seal.
struct CipherContext {
    CipherContext() : ctx(EVP_CIPHER_CTX_new()) {
        if (ctx == nullptr) throw std::runtime_error("cannot allocate a cipher context");
    }
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
    CipherContext(const CipherContext&) = delete;
    CipherContext& operator=(const CipherContext&) = delete;
    EVP_CIPHER_CTX* ctx;
};

const unsigned char* bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

KeyBox::KeyBox(std::string_view kek_hex) : kek_(std::make_unique<SecretBytes<32>>()) {
    std::size_t length = 0;
    const char* end = nullptr;
    // Exactly 64 characters must decode to exactly 32 bytes; any other length or a non-hex digit
    // throws.
    if (kek_hex.size() != 2 * kKeyBytes ||
        sodium_hex2bin(kek_->data(), kek_->size(), kek_hex.data(), kek_hex.size(), nullptr, &length,
                       &end) != 0 ||
        length != kKeyBytes) {
        throw std::invalid_argument("the key-encryption key must be 64 hex digits");
    }
}

SealedKey KeyBox::seal(const SecretBytes<32>& key, std::string_view associated_data) const {
    SealedKey out;
    out.nonce.resize(kNonceBytes);
    randombytes_buf(out.nonce.data(), out.nonce.size());
    // GCM adds no padding: 32 ciphertext bytes, then the 16-byte tag at offset 32, 48 bytes in
    // all.
    out.ciphertext.resize(kKeyBytes + kTagBytes);
    auto* cipher = reinterpret_cast<unsigned char*>(out.ciphertext.data());

    CipherContext c;
    int length = 0;
    // The associated data goes in with a null output buffer, so it is authenticated but not
    // encrypted; the length checks hold because GCM emits exactly 32 bytes on update and none on
    // final.
    const bool ok =
        EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
        EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, kek_->data(), bytes(out.nonce)) == 1 &&
        EVP_EncryptUpdate(c.ctx, nullptr, &length, bytes(associated_data),
                          static_cast<int>(associated_data.size())) == 1 &&
        EVP_EncryptUpdate(c.ctx, cipher, &length, key.data(), kKeyBytes) == 1 &&
        length == kKeyBytes && EVP_EncryptFinal_ex(c.ctx, cipher + length, &length) == 1 &&
        length == 0 &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, cipher + kKeyBytes) == 1;
    if (!ok) throw std::runtime_error("AES-256-GCM sealing failed");
    return out;
}

bool KeyBox::open(const SealedKey& sealed, std::string_view associated_data,
                  SecretBytes<32>& out) const {
    // Malformed sizes return false before any OpenSSL call.
    if (sealed.nonce.size() != kNonceBytes || sealed.ciphertext.size() != kKeyBytes + kTagBytes)
        return false;
    // Copied because the tag is handed to OpenSSL through a non-const pointer.
    std::string tag = sealed.ciphertext.substr(kKeyBytes);
    CipherContext c;
    SecretBytes<32> plain;
    int length = 0;
    const bool ok =
        EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
        EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, kek_->data(), bytes(sealed.nonce)) == 1 &&
        EVP_DecryptUpdate(c.ctx, nullptr, &length, bytes(associated_data),
                          static_cast<int>(associated_data.size())) == 1 &&
        EVP_DecryptUpdate(c.ctx, plain.data(), &length, bytes(sealed.ciphertext), kKeyBytes) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1 &&
        EVP_DecryptFinal_ex(c.ctx, plain.data() + length, &length) == 1;
    // EVP_DecryptFinal_ex succeeds only when the tag matches, so out is overwritten only with a
    // verified key; plain is wiped when it ends.
    if (!ok) return false;
    std::copy(plain.data(), plain.data() + kKeyBytes, out.data());
    return true;
}

}  // namespace tolvane::server::crypto
