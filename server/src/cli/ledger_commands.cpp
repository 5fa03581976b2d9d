/*
 * Operator commands on the ledger: fund credits an address from the chain's faucet address, and
 * audit lists the key-export audit log. fund infers the chain from the address, checks the address
 * against the data folder's Bitcoin network, and validates an optional token symbol and the
 * amount. It then applies an unsigned transfer inside a write transaction and reports the new
 * balance. audit prints one tab-separated row per event, passing text that came from requests
 * through printable.
 */
#include <algorithm>
#include <cctype>
#include <iostream>

#include "server/src/audit/key_export_audit.h"
#include "server/src/chain/addresses.h"
#include "server/src/cli/commands.h"
#include "server/src/cli/database_command.h"
#include "server/src/ledger/ledger.h"
#include "server/src/util/time_text.h"

namespace tolvane::server::cli {

namespace {

constexpr std::size_t kMaxSymbolLength = 11;

// Accepts 1 to 11 characters of A–Z or 0–9: "USDC" passes, "usdc" and "" fail.
bool valid_symbol(std::string_view symbol) {
    return !symbol.empty() && symbol.size() <= kMaxSymbolLength &&
           std::all_of(symbol.begin(), symbol.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

const char* amount_problem(chain::AmountFault fault) {
    switch (fault) {
        case chain::AmountFault::not_a_number:
            return "is not a number";
        case chain::AmountFault::not_positive:
            return "must be greater than 0";
        case chain::AmountFault::too_many_decimals:
            return "has more decimal places than the currency";
        case chain::AmountFault::too_large:
            return "is too large";
    }
    // Reached only for a value outside the listed enumerators.
    return "is not valid";
}

// Audit texts come from requests; nothing in them may break a line of the listing.
std::string printable(std::string text) {
    for (auto& c : text) {
        // The cast keeps isprint defined for negative char values; tabs count as printable but
        // would split a column, so "a\tb\n" becomes "a?b?".
        if (std::isprint(static_cast<unsigned char>(c)) == 0 || c == '\t') c = '?';
    }
    return text;
}

int fail(const std::string& message) {
    std::cerr << "tolvane-server fund: " << message << "\n";
    return 1;
}

}  // namespace

int fund(const Arguments& args) {
    return with_database(
        "fund", " ADDRESS AMOUNT [--token SYMBOL]", args, 2,
        [&](db::Connection& c, const DataDirContents& contents) {
            const auto& address = args.words[0];
            // Anything not starting with "0x" is handled as a Bitcoin address; the folder's
            // network goes along with it, and any failure from ledger_address is printed as is.
            const auto chain =
                address.starts_with("0x") ? chain::Chain::ethereum : chain::Chain::bitcoin;
            const auto& chain_info = chain::info(chain);
            const auto network = contents.bitcoin_network;
            auto to = chain::ledger_address(chain, address, network);
            if (!to.ok()) return fail(to.error());

            std::string asset(chain_info.currency);
            if (const auto token = args.option("token")) {
                if (chain != chain::Chain::ethereum)
                    return fail("tokens exist only on Ethereum addresses");
                // A token may not reuse the chain's own currency name, so the native asset is
                // funded only without --token.
                if (!valid_symbol(*token) || *token == asset) {
                    return fail(
                        "--token needs a symbol of 1 to 11 capital letters or digits other than "
                        "ETH");
                }
                asset = *token;
            }
            // The amount is parsed with the chain's decimal count even when a token is named.
            const auto amount = chain::parse_amount(args.words[1], chain_info.decimals);
            if (const auto* fault = std::get_if<chain::AmountFault>(&amount)) {
                return fail("AMOUNT " + std::string(amount_problem(*fault)));
            }

            const chain::TransferIntent intent{chain,
                                               asset,
                                               ledger::faucet_address(chain, network),
                                               to.value(),
                                               std::get<chain::Units>(amount),
                                               0};
            const auto sealed = chain::unsigned_transfer(intent);
            // apply runs inside BEGIN IMMEDIATE, so its writes are committed or rolled back
            // together; a returned fault is reported as an overflow of the balance.
            const auto fault = db::in_transaction(
                c, [&] { return ledger::apply(c, intent, sealed, false, now_micros()); });
            if (fault) return fail("the balance would exceed what the ledger can hold");

            // Read after the commit, so the printed balance includes this transfer.
            const auto balance = ledger::balance(c, chain, to.value(), asset);
            std::cout << "funded " << chain::display_address(chain, to.value()) << " with "
                      << chain::format_amount(intent.amount, chain_info.decimals) << " " << asset
                      << "\n"
                      << "balance " << chain::format_amount(balance, chain_info.decimals) << " "
                      << asset << "\n"
                      << "transaction " << sealed.hash << "\n";
            return 0;
        });
}

int audit(const Arguments& args) {
    return with_database("audit", "", args, 0, [](db::Connection& c, const DataDirContents&) {
        std::cout << "time\tfunction\tcaller\tadmin\twallet\towner\toutcome\n";
        for (const auto& row : audit::list(c)) {
            const auto& e = row.event;
            // Prefers the caller's email, then the raw caller id, then "-".
            const auto caller = row.caller_email ? *row.caller_email : e.caller_id.value_or("-");
            std::cout << row.at << "\t" << e.function << "\t" << printable(caller) << "\t"
                      << (e.caller_is_admin ? "yes" : "no") << "\t" << printable(e.wallet_id)
                      << "\t" << printable(e.named_owner_id.value_or("-")) << "\t" << e.outcome
                      << "\n";
        }
        return 0;
    });
}

}  // namespace tolvane::server::cli
