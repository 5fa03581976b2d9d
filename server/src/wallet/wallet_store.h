#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/src/chain/chain.h"
#include "server/src/chain/private_key.h"
#include "server/src/crypto/key_box.h"
#include "server/src/db/connection.h"

namespace tolvane::server::wallet {

/// One row of user_wallets, sealed key included.
struct WalletRecord {
    std::string id;
    std::string user_id;
    chain::Chain chain;
    std::string address;
    crypto::SealedKey sealed_key;
};

/// A new wallet for `user_id`: a fresh key pair, its address and the key sealed under
/// `box` with the wallet id as associated data. Nothing is stored yet.
WalletRecord create_wallet(const crypto::KeyBox& box, chain::Chain chain,
                           chain::BitcoinNetwork network, const std::string& user_id);

/// The wallet's private key, opened for the moment the caller needs it; nullopt when the
/// sealed key does not open or does not belong to the wallet's address.
std::optional<chain::PrivateKey> open_wallet_key(const crypto::KeyBox& box,
                                                 const WalletRecord& wallet,
                                                 chain::BitcoinNetwork network);

/// The user_wallets table as the wallet functions use it. SqlError escapes.
namespace wallets {

void insert(db::Connection& c, const WalletRecord& wallet, std::int64_t now_micros);
/// The wallet of a UUID in either letter case; nullopt for any other text.
std::optional<WalletRecord> find(db::Connection& c, std::string_view id);

}  // namespace wallets
}  // namespace tolvane::server::wallet
