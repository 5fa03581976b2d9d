#pragma once

#include <optional>
#include <string>

#include "server/src/chain/amount.h"
#include "server/src/chain/chain.h"
#include "server/src/chain/private_key.h"

namespace tolvane::server::chain {

/// A movement of `amount` of `asset` on the local ledger; addresses in ledger form.
struct TransferIntent {
    Chain chain;
    std::string asset;
    std::string from;
    std::string to;
    Units amount = 0;
    Units fee = 0;
};

/// A transfer ready to be recorded: its hash, and the sender's signature (hex) when the
/// sender is a wallet.
struct SealedTransfer {
    std::string hash;
    std::optional<std::string> signature;
};

/// Signs a payment: the chain's digest (double SHA-256 for Bitcoin, Keccak-256 for
/// Ethereum) of the transfer's canonical encoding with a fresh random nonce is signed
/// with `key`, and the hash covers encoding and signature, as a chain's transaction id does.
SealedTransfer sign_transfer(const TransferIntent& intent, const PrivateKey& key);
/// A transfer without a signer (the faucet's), hashed the same way.
SealedTransfer unsigned_transfer(const TransferIntent& intent);

}  // namespace tolvane::server::chain
