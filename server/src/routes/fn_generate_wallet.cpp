/*
 * Creates a new wallet for the signed-in caller. The caller is authenticated and walletType is
 * mapped to a chain; a wallet with its key is then made for that chain and user, and the row is
 * stored. The reply holds the new id, the address and the type as sent.
 */
#include "server/src/routes/functions_routes.h"
#include "server/src/util/time_text.h"
#include "server/src/wallet/wallet_store.h"

namespace tolvane::server::routes {

http::Response generate_wallet(ServiceContext& context, const functions::FunctionCall& call) {
    auto lease = context.pool.acquire();
    const auto user = functions::signed_in_user(context, *lease, call);
    if (!user.ok()) return functions::refusal(user.error());
    const auto type = functions::text_field(call, "walletType");
    if (!type.ok()) return functions::refusal(type.error());
    const auto chain = chain::chain_of_wallet_type(type.value());
    if (!chain) return functions::refusal(R"(walletType must be "bitcoin" or "ethereum")");

    const auto wallet = wallet::create_wallet(context.key_box, *chain,
                                              context.secrets.bitcoin_network, user.value().id);
    wallet::wallets::insert(*lease, wallet, now_micros());
    return functions::reply(
        {{"id", wallet.id}, {"address", wallet.address}, {"wallet_type", type.value()}});
}

}  // namespace tolvane::server::routes
