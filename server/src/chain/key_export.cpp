/*
 * Turns private keys into the text a wallet imports, and reads that text back. An Ethereum key is
 * "0x" plus 64 hex digits, produced with libsodium's hex routines. A Bitcoin key is WIF: the
 * network's prefix byte, the 32 key bytes, the compressed flag and the first four bytes of the
 * payload's double SHA-256, all in base58. Work buffers are SecretBytes and results are
 * SecretText, so key material is not left in ordinary strings.
 */
#include "server/src/chain/key_export.h"

#include <sodium.h>

#include <cstring>
#include <vector>

namespace tolvane::server::chain {

namespace {

constexpr std::string_view kBase58 = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
constexpr unsigned char kCompressedFlag = 0x01;
// prefix, 32 key bytes, compression flag, 4 checksum bytes
constexpr std::size_t kWifPayload = 1 + 32 + 1;
// 38 bytes in all: a 34-byte payload followed by 4 checksum bytes.
constexpr std::size_t kWifBytes = kWifPayload + 4;

// Base58 of a fixed-size secret; every work buffer is wiped.
void base58_encode(const crypto::SecretBytes<kWifBytes>& bytes, crypto::SecretText& out) {
    // 38 bytes need at most 52 base-58 digits, so twice the byte count is ample. Each input byte
    // multiplies the number held so far by 256 and adds the byte, with carries propagated in base
    // 58.
    crypto::SecretBytes<kWifBytes * 2> digits;  // base-58 digits, least significant first
    std::size_t length = 0;
    std::size_t zeros = 0;
    while (zeros < kWifBytes && bytes.data()[zeros] == 0) ++zeros;
    // Leading zero bytes, counted in zeros, are skipped here because the number would lose them.
    // They are written back below as leading '1' characters.
    for (std::size_t i = zeros; i < kWifBytes; ++i) {
        unsigned carry = bytes.data()[i];
        for (std::size_t j = 0; j < length; ++j) {
            carry += static_cast<unsigned>(digits.data()[j]) << 8;
            digits.data()[j] = static_cast<unsigned char>(carry % 58);
            carry /= 58;
        }
        while (carry > 0) {
            digits.data()[length++] = static_cast<unsigned char>(carry % 58);
            carry /= 58;
        }
    }
    for (std::size_t i = 0; i < zeros; ++i) out.append("1");
    // Digits are stored least significant first, so they are written out in reverse.
    for (std::size_t i = length; i-- > 0;) out.append(kBase58.substr(digits.data()[i], 1));
}

// Builds a 38-byte big-endian number by multiplying by 58 and adding each digit. A carry out of
// the top byte means the number needs more than 38 bytes, and the text is refused. A shorter text
// leaves leading zero bytes, which then fail the prefix or checksum test.
bool base58_decode(std::string_view text, crypto::SecretBytes<kWifBytes>& out) {
    crypto::SecretBytes<kWifBytes> value;  // big-endian
    for (const char c : text) {
        const auto digit = kBase58.find(c);
        if (digit == std::string_view::npos) return false;
        unsigned carry = static_cast<unsigned>(digit);
        for (std::size_t i = kWifBytes; i-- > 0;) {
            carry += static_cast<unsigned>(value.data()[i]) * 58;
            value.data()[i] = static_cast<unsigned char>(carry & 0xff);
            carry >>= 8;
        }
        if (carry != 0) return false;  // longer than a WIF payload
    }
    std::memcpy(out.data(), value.data(), kWifBytes);
    return true;
}

// The 34 bytes covered by the checksum: prefix, key and flag.
std::string_view payload_of(const crypto::SecretBytes<kWifBytes>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), kWifPayload};
}

}  // namespace

crypto::SecretText export_private_key(const PrivateKey& key, Chain chain, BitcoinNetwork network) {
    // Sized for the longer of the two forms.
    crypto::SecretText out(kMaxExportLength);
    if (chain == Chain::ethereum) {
        // 65 bytes because sodium_bin2hex writes 64 digits plus a terminating zero, and only the
        // 64 digits are copied out.
        crypto::SecretBytes<65> hex;
        sodium_bin2hex(reinterpret_cast<char*>(hex.data()), hex.size(), key.bytes().data(), 32);
        out.append("0x");
        out.append({reinterpret_cast<const char*>(hex.data()), 64});
        return out;
    }
    crypto::SecretBytes<kWifBytes> wif;
    wif.data()[0] = info(network).wif_prefix;
    std::memcpy(wif.data() + 1, key.bytes().data(), 32);
    wif.data()[33] = kCompressedFlag;
    // The checksum is computed over bytes 0–33, and its first four bytes fill bytes 34–37.
    const auto check = double_sha256(payload_of(wif));
    std::memcpy(wif.data() + kWifPayload, check.data(), 4);
    base58_encode(wif, out);
    return out;
}

std::optional<PrivateKey> import_private_key(std::string_view text, Chain chain,
                                             BitcoinNetwork network) {
    if (chain == Chain::ethereum) {
        crypto::SecretBytes<32> raw;
        std::size_t length = 0;
        const char* end = nullptr;
        // The text must be exactly "0x" plus 64 digits. sodium_hex2bin must stop at the end of the
        // text and produce 32 bytes, and from_bytes then refuses values that are not valid
        // secp256k1 keys.
        if (!text.starts_with("0x") || text.size() != 66 ||
            sodium_hex2bin(raw.data(), raw.size(), text.data() + 2, 64, nullptr, &length, &end) !=
                0 ||
            length != 32 || end != text.data() + text.size()) {
            return std::nullopt;
        }
        return PrivateKey::from_bytes({reinterpret_cast<const char*>(raw.data()), 32});
    }
    crypto::SecretBytes<kWifBytes> wif;
    // A leading '1' encodes a zero first byte, which no network prefix in the table is.
    if (text.empty() || text[0] == '1' || !base58_decode(text, wif)) return std::nullopt;
    const auto check = double_sha256(payload_of(wif));
    // The prefix must belong to this network, the flag must mark a compressed key, and the stored
    // checksum must match the recomputed one.
    if (wif.data()[0] != info(network).wif_prefix || wif.data()[33] != kCompressedFlag ||
        std::memcmp(check.data(), wif.data() + kWifPayload, 4) != 0) {
        return std::nullopt;
    }
    return PrivateKey::from_bytes({reinterpret_cast<const char*>(wif.data() + 1), 32});
}

}  // namespace tolvane::server::chain
