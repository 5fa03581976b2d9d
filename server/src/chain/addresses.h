#pragma once

#include <string>
#include <string_view>

#include "server/src/chain/chain.h"
#include "server/src/chain/private_key.h"
#include "shell/result.h"

namespace tolvane::server::chain {

/// The P2WPKH (bech32, witness version 0) address of a compressed public key.
std::string bitcoin_address(const CompressedPublicKey& key, BitcoinNetwork network);
/// The EIP-55 checksummed address of an uncompressed public key (Keccak-256 of its 64
/// coordinate bytes, last 20 bytes).
std::string ethereum_address(const UncompressedPublicKey& key);
/// "0x" and the EIP-55 mixed-case form of 40 lowercase hex digits.
std::string eip55(std::string_view lower_hex);

/// The wallet address of `key` on `chain`.
std::string address_of(const PrivateKey& key, Chain chain, BitcoinNetwork network);

/// Checks that `text` is an address of `chain` (Bitcoin: a segwit address of `network`
/// with a valid checksum; Ethereum: 40 hex digits, all lowercase or matching the EIP-55
/// checksum) and returns the form the ledger keys it by (lowercase); otherwise a text that
/// says what is wrong.
Result<std::string> ledger_address(Chain chain, std::string_view text, BitcoinNetwork network);
/// The form an address is shown in: the ledger form, checksummed for Ethereum.
std::string display_address(Chain chain, const std::string& ledger_form);

}  // namespace tolvane::server::chain
