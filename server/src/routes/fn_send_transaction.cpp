/*
 * Moves native funds between ledger addresses on behalf of a wallet's owner. The request fields
 * are checked in order (caller, wallet_id, to_address, amount). Then come the wallet's ownership
 * and chain, the recipient address and the amount. The wallet's key signs a TransferIntent, and
 * ledger::apply carries out the transfer; the fault it returns selects the refusal text.
 */
#include "server/src/chain/addresses.h"
#include "server/src/ledger/ledger.h"
#include "server/src/routes/functions_routes.h"
#include "server/src/util/time_text.h"
#include "server/src/wallet/wallet_store.h"

namespace tolvane::server::routes {

namespace {

// Maps each amount fault to its message; the final return covers only values outside the four
// listed.
std::string amount_refusal(chain::AmountFault fault, const chain::ChainInfo& info) {
    switch (fault) {
        case chain::AmountFault::not_a_number:
            return "amount must be a number";
        case chain::AmountFault::not_positive:
            return "Amount must be greater than 0";
        case chain::AmountFault::too_many_decimals:
            // The limit is the chain's decimals from ChainInfo; a value of 8 yields "Amount has
            // more than 8 decimal places".
            return "Amount has more than " + std::to_string(info.decimals) + " decimal places";
        case chain::AmountFault::too_large:
            return "Amount is too large";
    }
    return "Amount is not valid";
}

// A payment from one of the caller's wallets. The key is opened and used to sign before
// the ledger is touched and wiped when this function returns; the balance check, debit,
// credit and record then happen in one write transaction, which SQLite runs one at a time,
// so concurrent payments from a wallet can never spend the same funds twice.
http::Response send_transaction(ServiceContext& context, const functions::FunctionCall& call,
                                chain::Chain chain) {
    const auto& info = chain::info(chain);
    const auto network = context.secrets.bitcoin_network;
    auto lease = context.pool.acquire();
    const auto user = functions::signed_in_user(context, *lease, call);
    if (!user.ok()) return functions::refusal(user.error());
    const auto wallet_id = functions::text_field(call, "wallet_id");
    if (!wallet_id.ok()) return functions::refusal(wallet_id.error());
    const auto to_text = functions::text_field(call, "to_address");
    if (!to_text.ok()) return functions::refusal(to_text.error());
    const auto amount_text = functions::number_field(call, "amount");
    if (!amount_text.ok()) return functions::refusal(amount_text.error());

    const auto wallet = wallet::wallets::find(*lease, wallet_id.value());
    // A wallet owned by someone else gets the same answer as a missing one.
    if (!wallet || wallet->user_id != user.value().id)
        return functions::refusal("Wallet not found");
    // A wallet of the other chain is refused, so an Ethereum wallet cannot pay through the Bitcoin
    // function.
    if (wallet->chain != chain) {
        return functions::refusal("Only " + std::string(info.name) + " wallets can send here");
    }
    const auto to = chain::ledger_address(chain, to_text.value(), network);
    if (!to.ok()) return functions::refusal(to.error());
    const auto amount = chain::parse_amount(amount_text.value(), info.decimals);
    if (const auto* fault = std::get_if<chain::AmountFault>(&amount)) {
        return functions::refusal(amount_refusal(*fault, info));
    }
    // The sender's stored address goes through the same conversion as the recipient's; a failure
    // here is reported as a server fault, not a refusal.
    const auto from = chain::ledger_address(chain, wallet->address, network);
    if (!from.ok())
        return functions::failure("The wallet's address is not valid on this service's network");

    // The fields follow TransferIntent's order; the fee comes from the settings for this chain,
    // never from the request.
    const chain::TransferIntent intent{
        chain,
        std::string(info.currency),
        from.value(),
        to.value(),
        std::get<chain::Units>(amount),
        chain == chain::Chain::bitcoin ? context.settings.btc_fee : context.settings.eth_fee};
    // The decrypted key exists only inside this lambda, so it goes out of scope once signing ends,
    // before the ledger transaction starts.
    const auto sealed = [&]() -> std::optional<chain::SealedTransfer> {
        const auto key = wallet::open_wallet_key(context.key_box, *wallet, network);
        if (!key) return std::nullopt;
        return chain::sign_transfer(intent, *key);
    }();
    if (!sealed) return functions::failure("The wallet's key cannot be decrypted");

    const auto fault = db::in_transaction(
        *lease, [&] { return ledger::apply(*lease, intent, *sealed, true, now_micros()); });
    // Both the amount and the fee appear in the message, since the balance check covers their sum.
    if (fault == ledger::TransferFault::insufficient_funds) {
        return functions::refusal(
            "Insufficient balance: " + chain::format_amount(intent.amount, info.decimals) + " " +
            std::string(info.currency) + " plus the network fee of " +
            chain::format_amount(intent.fee, info.decimals) + " " + std::string(info.currency) +
            " is more than the wallet holds");
    }
    // Any other fault is reported as the recipient-overflow case.
    if (fault)
        return functions::refusal("The recipient's balance would exceed what the ledger can hold");
    return functions::reply({{"transaction_hash", sealed->hash}});
}

}  // namespace

http::Response send_btc_transaction(ServiceContext& context, const functions::FunctionCall& call) {
    return send_transaction(context, call, chain::Chain::bitcoin);
}

http::Response send_eth_transaction(ServiceContext& context, const functions::FunctionCall& call) {
    return send_transaction(context, call, chain::Chain::ethereum);
}

}  // namespace tolvane::server::routes
