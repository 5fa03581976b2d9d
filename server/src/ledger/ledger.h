#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/src/chain/transaction.h"
#include "server/src/db/connection.h"

namespace tolvane::server::ledger {

/// The fixed sender of faucet transfers (`tolvane-server fund`), in ledger form.
std::string faucet_address(chain::Chain chain, chain::BitcoinNetwork network);

/// A recorded transfer.
struct Transfer {
    std::string hash;
    std::string asset;
    std::string from;
    std::string to;
    chain::Units amount = 0;
    chain::Units fee = 0;
};

struct Holding {
    std::string asset;
    chain::Units amount = 0;
};

/// Why a transfer was not applied.
enum class TransferFault { insufficient_funds, balance_overflow };

/// Balances and transfers of the local chains. Addresses are in ledger form. Every
/// function works on the caller's connection; run `apply` inside a write transaction
/// (BEGIN IMMEDIATE), which serialises concurrent payments. SqlError escapes.
chain::Units balance(db::Connection& c, chain::Chain chain, const std::string& address,
                     const std::string& asset);
/// Token holdings (every asset but the native one) above zero, by symbol.
std::vector<Holding> tokens(db::Connection& c, chain::Chain chain, const std::string& address);
/// Transfers of the native asset from or to `address`, newest first.
std::vector<Transfer> native_transfers(db::Connection& c, chain::Chain chain,
                                       const std::string& address);

/// Moves intent.amount from sender to recipient and burns intent.fee from the sender, then
/// records the transfer. `debit_sender` is false only for the faucet, which has no balance.
/// Changes nothing and answers the fault when the sender lacks amount + fee or the
/// recipient's balance would overflow.
std::optional<TransferFault> apply(db::Connection& c, const chain::TransferIntent& intent,
                                   const chain::SealedTransfer& sealed, bool debit_sender,
                                   std::int64_t now_micros);

}  // namespace tolvane::server::ledger
