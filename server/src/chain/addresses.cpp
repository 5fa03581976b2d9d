/*
 * Derives wallet addresses from secp256k1 public keys and checks address text that users type. A
 * Bitcoin address is the bech32 version-0 witness address of the compressed key's hash160, under
 * the network's human-readable part. An Ethereum address is the last 20 bytes of the Keccak-256 of
 * the key's coordinates, written in EIP-55 mixed case. ledger_address turns valid input into the
 * lowercase form the ledger keys by, and display_address turns that form back into the form shown,
 * so the two are used as a pair around storage and output.
 */
#include "server/src/chain/addresses.h"

#include <algorithm>
#include <cctype>

#include "server/src/chain/bech32.h"
#include "server/src/util/ascii_case.h"

namespace tolvane::server::chain {

namespace {

// 40 hex digits are 20 bytes, so ethereum_address takes the digest from offset 32 - 20 = 12.
constexpr std::size_t kEthereumHexDigits = 40;

// The cast to unsigned char keeps isxdigit defined for bytes above 127. An empty view passes, so
// callers check the length first.
bool is_hex(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// A match for `network` returns the text lowercased, so "BC1Q…" is stored as "bc1q…". Trying the
// other networks only picks the error message, so an address of the wrong network is named as such
// instead of being called malformed.
Result<std::string> bitcoin_ledger_address(std::string_view text, BitcoinNetwork network) {
    if (decode_segwit_address(info(network).hrp, text)) return ascii_lowercase(text);
    for (const auto other :
         {BitcoinNetwork::mainnet, BitcoinNetwork::testnet, BitcoinNetwork::regtest}) {
        if (other != network && decode_segwit_address(info(other).hrp, text)) {
            return Failure{"Invalid Bitcoin address: it belongs to " +
                           std::string(info(other).name) + ", this service uses " +
                           std::string(info(network).name)};
        }
    }
    return Failure{"Invalid Bitcoin address: expected a bech32 address starting with \"" +
                   std::string(info(network).hrp) + "1\" with a valid checksum"};
}

Result<std::string> ethereum_ledger_address(std::string_view text) {
    // The length must be exactly 42, that is "0x" plus 40 digits, and an uppercase "0X" prefix is
    // refused.
    if (!text.starts_with("0x") || text.size() != 2 + kEthereumHexDigits ||
        !is_hex(text.substr(2))) {
        return Failure{"Invalid Ethereum address: expected 0x followed by 40 hex digits"};
    }
    auto lower = ascii_lowercase(text);
    // All-lowercase text is accepted without a checksum. Any other casing must equal the EIP-55
    // form of its lowercase digits exactly, so a single wrong letter case is refused.
    if (text != lower && eip55(std::string_view(lower).substr(2)) != text) {
        return Failure{"Invalid Ethereum address: the EIP-55 checksum does not match"};
    }
    return lower;
}

}  // namespace

std::string bitcoin_address(const CompressedPublicKey& key, BitcoinNetwork network) {
    // The 20-byte hash160 of the 33-byte compressed key is the version-0 witness program.
    const auto program = hash160(as_bytes(key));
    return encode_segwit_address(info(network).hrp, {0, {program.begin(), program.end()}});
}

std::string ethereum_address(const UncompressedPublicKey& key) {
    // substr(1) drops the first byte of the 65-byte serialisation and keeps the 64 coordinate
    // bytes.
    const auto digest = keccak256(as_bytes(key).substr(1));
    return eip55(to_hex(as_bytes(digest).substr(digest.size() - kEthereumHexDigits / 2)));
}

// Hashes the lowercase hex text, not the bytes it stands for. Digit i is uppercased when nibble i
// of that digest is 8 or more: even i reads the high nibble of byte i/2, odd i the low nibble, so
// i = 3 uses the low nibble of digest[1]. Digits 0–9 pass through toupper unchanged.
std::string eip55(std::string_view lower_hex) {
    const auto digest = keccak256(lower_hex);
    std::string out = "0x";
    for (std::size_t i = 0; i < lower_hex.size(); ++i) {
        const unsigned nibble = (i % 2 == 0 ? digest[i / 2] >> 4 : digest[i / 2]) & 0x0f;
        const auto c = static_cast<unsigned char>(lower_hex[i]);
        out += static_cast<char>(nibble >= 8 ? std::toupper(c) : c);
    }
    return out;
}

// Bitcoin uses the compressed key and Ethereum the uncompressed one, and `network` plays no part
// for Ethereum.
std::string address_of(const PrivateKey& key, Chain chain, BitcoinNetwork network) {
    return chain == Chain::bitcoin ? bitcoin_address(key.compressed_public_key(), network)
                                   : ethereum_address(key.uncompressed_public_key());
}

Result<std::string> ledger_address(Chain chain, std::string_view text, BitcoinNetwork network) {
    return chain == Chain::bitcoin ? bitcoin_ledger_address(text, network)
                                   : ethereum_ledger_address(text);
}

// Expects the Ethereum form ledger_address returns: "0x" followed by lowercase hex. Bitcoin forms
// are shown as stored.
std::string display_address(Chain chain, const std::string& ledger_form) {
    return chain == Chain::ethereum ? eip55(std::string_view(ledger_form).substr(2)) : ledger_form;
}

}  // namespace tolvane::server::chain
