/*
 * Answers balance and history queries for a Bitcoin or Ethereum address from the service's own
 * ledger tables. The address is first validated and converted for the chosen chain. The native
 * balance, token holdings and native transfers are then read in one read transaction, so they all
 * reflect the same state. All amounts are turned into decimal text using the chain's decimals.
 */
#include "server/src/chain/addresses.h"
#include "server/src/ledger/ledger.h"
#include "server/src/routes/functions_routes.h"

namespace tolvane::server::routes {

namespace {

// The address's AddressData. Chain data is public, so any caller the relay admitted may
// ask; amounts are exact decimal text.
http::Response fetch_address_data(ServiceContext& context, const functions::FunctionCall& call,
                                  chain::Chain chain) {
    const auto text = functions::text_field(call, "address");
    if (!text.ok()) return functions::refusal(text.error());
    const auto address =
        chain::ledger_address(chain, text.value(), context.secrets.bitcoin_network);
    // Bad input is refused before a connection is taken from the pool.
    if (!address.ok()) return functions::refusal(address.error());

    const auto& info = chain::info(chain);
    auto lease = context.pool.acquire();
    return db::in_read_transaction(*lease, [&] {
        const auto balance =
            ledger::balance(*lease, chain, address.value(), std::string(info.currency));
        auto tokens = nlohmann::json::array();
        for (const auto& holding : ledger::tokens(*lease, chain, address.value())) {
            tokens.push_back({{"symbol", holding.asset},
                              {"balance", chain::format_amount(holding.amount, info.decimals)}});
        }
        auto transactions = nlohmann::json::array();
        for (const auto& t : ledger::native_transfers(*lease, chain, address.value())) {
            // Addresses are read in ledger form and converted back for display.
            transactions.push_back({{"hash", t.hash},
                                    {"from", chain::display_address(chain, t.from)},
                                    {"to", chain::display_address(chain, t.to)},
                                    {"value", chain::format_amount(t.amount, info.decimals)}});
        }
        // The native currency counts as one asset, so an address holding two tokens reports 3.
        const auto total_assets = 1 + tokens.size();
        return functions::reply({{"balance", chain::format_amount(balance, info.decimals)},
                                 {"tokenBalances", std::move(tokens)},
                                 {"totalAssets", total_assets},
                                 {"transactions", std::move(transactions)}});
    });
}

}  // namespace

http::Response fetch_btc_data(ServiceContext& context, const functions::FunctionCall& call) {
    return fetch_address_data(context, call, chain::Chain::bitcoin);
}

http::Response fetch_eth_data(ServiceContext& context, const functions::FunctionCall& call) {
    return fetch_address_data(context, call, chain::Chain::ethereum);
}

}  // namespace tolvane::server::routes
