/*
 * Provides hash functions over byte strings: SHA-256 and RIPEMD-160 through OpenSSL's EVP
 * interface, Keccak-256 through Crypto++, and lowercase hex output. double_sha256 and hash160
 * chain these by feeding one digest back in as bytes through as_bytes.
 */
#include "server/src/chain/hashes.h"

#include <crypto++/keccak.h>
#include <openssl/evp.h>

#include <stdexcept>

namespace tolvane::server::chain {

namespace {

// Fetches the named algorithm on each call and frees it afterwards. If the fetch or the digest
// fails, or the digest is not exactly N bytes, it throws, so callers never receive a partly filled
// array.
template <std::size_t N>
std::array<unsigned char, N> evp_digest(const char* name, std::string_view bytes) {
    std::array<unsigned char, N> out{};
    unsigned int length = 0;
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    const bool ok = md != nullptr &&
                    EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, md, nullptr) == 1 &&
                    length == N;
    EVP_MD_free(md);
    if (!ok) throw std::runtime_error(std::string("digest ") + name + " is not available");
    return out;
}

}  // namespace

Digest32 sha256(std::string_view bytes) { return evp_digest<32>("SHA256", bytes); }

Digest32 double_sha256(std::string_view bytes) { return sha256(as_bytes(sha256(bytes))); }

Digest20 hash160(std::string_view bytes) {
    return evp_digest<20>("RIPEMD160", as_bytes(sha256(bytes)));
}

Digest32 keccak256(std::string_view bytes) {
    Digest32 out{};
    CryptoPP::Keccak_256 keccak;
    keccak.Update(reinterpret_cast<const CryptoPP::byte*>(bytes.data()), bytes.size());
    keccak.Final(out.data());
    return out;
}

std::string to_hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Each byte gives two digits, high nibble first, so byte 0xa5 becomes "a5".
    for (const auto b : bytes) {
        const auto v = static_cast<unsigned char>(b);
        out += kDigits[v >> 4];
        out += kDigits[v & 0x0f];
    }
    return out;
}

}  // namespace tolvane::server::chain
