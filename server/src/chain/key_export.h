#pragma once

#include <optional>
#include <string_view>

#include "server/src/chain/chain.h"
#include "server/src/chain/private_key.h"
#include "server/src/crypto/secret_bytes.h"

namespace tolvane::server::chain {

/// Longest export text: WIF is 52 characters, "0x" and 64 hex digits 66.
inline constexpr std::size_t kMaxExportLength = 66;

/// The key in its chain's usual import form: WIF (compressed, `network`'s prefix) for
/// Bitcoin, "0x" and 64 lowercase hex digits for Ethereum. Wiped when it ends.
crypto::SecretText export_private_key(const PrivateKey& key, Chain chain, BitcoinNetwork network);

/// Reads the import form back; nullopt when the text is not a valid key of that form
/// (wrong WIF prefix or checksum, not 64 hex digits).
std::optional<PrivateKey> import_private_key(std::string_view text, Chain chain,
                                             BitcoinNetwork network);

}  // namespace tolvane::server::chain
