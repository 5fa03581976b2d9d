/*
 * Keeps local chain balances in ledger_balances and a log of transfers in ledger_transfers, with
 * amounts stored as text and parsed back on each read. `apply` reads balances through `balance`,
 * checks funds and overflow, then writes both balances through an upsert and appends one transfer
 * row. Because it reads before it writes, only the caller's write transaction keeps two concurrent
 * payments from working from the same balance. `tokens` and `native_transfers` split rows by
 * whether their asset is the chain's native currency. The chain column holds the chain's
 * wallet_type text.
 */
#include "server/src/ledger/ledger.h"

#include <limits>
#include <stdexcept>

#include "server/src/chain/bech32.h"
#include "server/src/util/time_text.h"

namespace tolvane::server::ledger {

namespace {

using chain::Units;

constexpr Units kMaxUnits = std::numeric_limits<Units>::max();

std::string_view chain_name(chain::Chain chain) { return chain::info(chain).wallet_type; }

// A stored amount that does not parse is thrown as corruption instead of being read as zero.
Units stored_units(const db::Statement& s, int column) {
    const auto units = chain::units_from_text(s.text(column));
    if (!units) throw std::runtime_error("ledger holds a malformed amount");
    return *units;
}

// An upsert on (chain, address, asset): the first credit creates the row, and later writes replace
// units with the new total rather than adding to it.
void set_balance(db::Connection& c, chain::Chain chain, const std::string& address,
                 const std::string& asset, Units units) {
    c.prepare(
         "INSERT INTO ledger_balances (chain, address, asset, units) VALUES (?1, ?2, ?3, ?4) "
         "ON CONFLICT (chain, address, asset) DO UPDATE SET units = excluded.units")
        .bind(1, chain_name(chain))
        .bind(2, address)
        .bind(3, asset)
        .bind(4, chain::units_text(units))
        .run();
}

}  // namespace

std::string faucet_address(chain::Chain chain, chain::BitcoinNetwork network) {
    // A program of twenty zero bytes: a well-formed address whose key nobody holds.
    if (chain == chain::Chain::ethereum) return "0x" + std::string(40, '0');
    // For the other chains it is a witness version 0 program of twenty zero bytes, and the address
    // prefix comes from `network`.
    return chain::encode_segwit_address(chain::info(network).hrp,
                                        {0, std::vector<unsigned char>(20, 0)});
}

Units balance(db::Connection& c, chain::Chain chain, const std::string& address,
              const std::string& asset) {
    auto& s = c.prepare(
        "SELECT units FROM ledger_balances WHERE chain = ?1 AND address = ?2 AND asset = ?3");
    s.bind(1, chain_name(chain)).bind(2, address).bind(3, asset);
    // An address with no row has balance 0. The statement is reset after its single step so it is
    // left ready for the next use.
    const Units units = s.step() ? stored_units(s, 0) : 0;
    s.reset();
    return units;
}

std::vector<Holding> tokens(db::Connection& c, chain::Chain chain, const std::string& address) {
    auto& s = c.prepare(
        "SELECT asset, units FROM ledger_balances WHERE chain = ?1 AND address = ?2 AND asset <> "
        "?3 "
        "ORDER BY asset");
    s.bind(1, chain_name(chain)).bind(2, address).bind(3, chain::info(chain).currency);
    std::vector<Holding> out;
    while (s.step()) {
        Holding h{s.text(0), stored_units(s, 1)};
        // Rows stay at zero once an asset is spent, because set_balance writes 0 and never
        // deletes, so such rows are skipped here.
        if (h.amount > 0) out.push_back(std::move(h));
    }
    return out;
}

std::vector<Transfer> native_transfers(db::Connection& c, chain::Chain chain,
                                       const std::string& address) {
    auto& s = c.prepare(
        "SELECT hash, asset, from_address, to_address, units, fee_units FROM ledger_transfers "
        "WHERE chain = ?1 AND asset = ?2 AND (from_address = ?3 OR to_address = ?3) ORDER BY seq "
        "DESC");
    // A payment to oneself is one row matching both sides, so it is listed once.
    s.bind(1, chain_name(chain)).bind(2, chain::info(chain).currency).bind(3, address);
    std::vector<Transfer> out;
    while (s.step()) {
        out.push_back(
            {s.text(0), s.text(1), s.text(2), s.text(3), stored_units(s, 4), stored_units(s, 5)});
    }
    return out;
}

std::optional<TransferFault> apply(db::Connection& c, const chain::TransferIntent& intent,
                                   const chain::SealedTransfer& sealed, bool debit_sender,
                                   std::int64_t now_micros) {
    // Written as a subtraction so the check itself cannot wrap: amount + fee exceeds the maximum
    // exactly when amount exceeds max − fee.
    if (intent.amount > kMaxUnits - intent.fee) return TransferFault::balance_overflow;
    const auto needed = intent.amount + intent.fee;
    // The faucet's balance is neither read nor changed.
    const auto available = debit_sender ? balance(c, intent.chain, intent.from, intent.asset) : 0;
    if (debit_sender && available < needed) return TransferFault::insufficient_funds;
    // A payment to oneself sees its own debit.
    const auto received = debit_sender && intent.to == intent.from
                              ? available - needed
                              : balance(c, intent.chain, intent.to, intent.asset);
    if (received > kMaxUnits - intent.amount) return TransferFault::balance_overflow;
    // Both checks come before any write, so a returned fault leaves both balances untouched.
    if (debit_sender) set_balance(c, intent.chain, intent.from, intent.asset, available - needed);
    set_balance(c, intent.chain, intent.to, intent.asset, received + intent.amount);
    auto& s = c.prepare(
        "INSERT INTO ledger_transfers (hash, chain, asset, from_address, to_address, units, "
        "fee_units, "
        "signature, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    s.bind(1, sealed.hash)
        .bind(2, chain_name(intent.chain))
        .bind(3, intent.asset)
        .bind(4, intent.from)
        .bind(5, intent.to)
        .bind(6, chain::units_text(intent.amount))
        .bind(7, chain::units_text(intent.fee))
        .bind(8, sealed.signature ? db::Value(*sealed.signature) : db::Value())
        .bind(9, table_timestamp(now_micros))
        .run();
    return std::nullopt;
}

}  // namespace tolvane::server::ledger
