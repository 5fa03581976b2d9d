/*
 * Produces a record hash and an optional signature for a ledger transfer. encode writes the intent
 * as newline-separated text with a version tag and 16 random bytes. That text is hashed with the
 * chain's digest and signed, and then hashed again together with the signature to form the
 * record's hash. Since encode draws a fresh nonce on each call, encoding the same intent twice
 * gives different hashes.
 */
#include "server/src/chain/transaction.h"

#include <sodium.h>

#include <array>

#include "server/src/chain/hashes.h"

namespace tolvane::server::chain {

namespace {

// Fields joined by newlines; none of them can hold one (addresses and symbols are checked).
std::string encode(const TransferIntent& intent) {
    // The random nonce makes two otherwise identical transfers, such as the same amount sent twice
    // between the same addresses, get distinct hashes.
    std::array<unsigned char, 16> nonce{};
    randombytes_buf(nonce.data(), nonce.size());
    return std::string("tolvane-ledger-transfer-1\n") +
           std::string(info(intent.chain).wallet_type) + "\n" + intent.asset + "\n" + intent.from +
           "\n" + intent.to + "\n" + units_text(intent.amount) + "\n" + units_text(intent.fee) +
           "\n" + to_hex(nonce);
}

Digest32 chain_digest(Chain chain, std::string_view bytes) {
    return chain == Chain::bitcoin ? double_sha256(bytes) : keccak256(bytes);
}

std::string hash_text(Chain chain, const Digest32& digest) {
    // Ethereum hashes get a "0x" prefix, and Bitcoin hashes are bare hex.
    return (chain == Chain::ethereum ? "0x" : "") + to_hex(digest);
}

}  // namespace

SealedTransfer sign_transfer(const TransferIntent& intent, const PrivateKey& key) {
    // The intent is encoded once so that the signature and the hash cover the same nonce. Encoding
    // it a second time would draw a new one.
    const auto message = encode(intent);
    const auto signature = key.sign(chain_digest(intent.chain, message));
    return {hash_text(intent.chain,
                      chain_digest(intent.chain, message + std::string(as_bytes(signature)))),
            to_hex(signature)};
}

SealedTransfer unsigned_transfer(const TransferIntent& intent) {
    // Without a signer, the hash covers the encoding alone.
    return {hash_text(intent.chain, chain_digest(intent.chain, encode(intent))), std::nullopt};
}

}  // namespace tolvane::server::chain
