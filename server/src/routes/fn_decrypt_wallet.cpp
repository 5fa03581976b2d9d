/*
 * Returns a wallet's private key in export form, either to the wallet's owner or to an admin who
 * names the owner. export_key does all the work for both entry points: it authenticates the
 * caller, looks up their roles, checks that the wallet belongs to the expected owner, then
 * decrypts the stored key and exports it. Along the way it fills one audit event, which is
 * recorded with its outcome before every return.
 */
#include "server/src/audit/key_export_audit.h"
#include "server/src/chain/key_export.h"
#include "server/src/routes/functions_routes.h"
#include "server/src/util/ascii_case.h"
#include "server/src/util/time_text.h"
#include "server/src/wallet/wallet_store.h"

namespace tolvane::server::routes {

namespace {

// {"privateKey": "..."} built in place: the export text has no character JSON escapes, and
// no intermediate copy of it is left behind.
http::Response key_reply(const crypto::SecretText& key) {
    // The fixed text adds 17 characters, within the 20 reserved, so the body never reallocates
    // while the key is appended.
    http::Response r{200, "application/json; charset=utf-8", {}, {}};
    r.body.reserve(key.str().size() + 20);
    r.body.append(R"({"privateKey":")").append(key.str()).append(R"("})");
    return r;
}

// Both export functions: who may read which wallet's key differs, the rest is shared, and
// every request is written to the audit table before anything is answered.
http::Response export_key(ServiceContext& context, const functions::FunctionCall& call,
                          bool admin_function) {
    auto lease = context.pool.acquire();
    audit::KeyExportEvent event{admin_function ? "admin-decrypt-wallet" : "decrypt-wallet-key",
                                std::nullopt,
                                false,
                                "",
                                std::nullopt,
                                ""};
    // The wallet id is taken raw from the body before validation, so even refused requests are
    // audited with the id they asked for, when it is a string.
    if (const auto id = call.body.find("walletId"); id != call.body.end() && id->is_string()) {
        event.wallet_id = id->get<std::string>();
    }
    auto refuse = [&](const std::string& reason) {
        event.outcome = "refused: " + reason;
        audit::record(*lease, event, now_micros());
        return functions::refusal(reason);
    };

    const auto user = functions::signed_in_user(context, *lease, call);
    if (!user.ok()) return refuse(user.error());
    event.caller_id = user.value().id;
    const auto roles = auth::users::roles(*lease, user.value().id);
    // Admin status is recorded for both functions, not only the admin one.
    event.caller_is_admin =
        std::find(roles.begin(), roles.end(), auth::users::kAdminRole) != roles.end();

    const auto wallet_id = functions::text_field(call, "walletId");
    if (!wallet_id.ok()) return refuse(wallet_id.error());
    std::string owner = user.value().id;
    if (admin_function) {
        const auto named = functions::text_field(call, "userId");
        if (!named.ok()) return refuse(named.error());
        event.named_owner_id = named.value();
        // userId is parsed and logged before the admin check, so a refused non-admin still leaves
        // the named owner in the audit row.
        if (!event.caller_is_admin) return refuse("Admin access required");
        owner = ascii_lowercase(named.value());
    }
    const auto wallet = wallet::wallets::find(*lease, wallet_id.value());
    // The owner function gives one message for both an unknown wallet and someone else's wallet,
    // so ownership is not revealed.
    if (!wallet || wallet->user_id != owner) {
        return refuse(admin_function ? "No wallet with that id belongs to that user"
                                     : "Wallet not found");
    }

    const auto key =
        wallet::open_wallet_key(context.key_box, *wallet, context.secrets.bitcoin_network);
    if (!key) {
        event.outcome = "failed: the stored key does not decrypt";
        audit::record(*lease, event, now_micros());
        return functions::failure("The wallet's key cannot be decrypted");
    }
    const auto text =
        chain::export_private_key(*key, wallet->chain, context.secrets.bitcoin_network);
    event.outcome = "allowed";
    audit::record(*lease, event, now_micros());
    return key_reply(text);
}

}  // namespace

http::Response decrypt_wallet_key(ServiceContext& context, const functions::FunctionCall& call) {
    return export_key(context, call, false);
}

http::Response admin_decrypt_wallet(ServiceContext& context, const functions::FunctionCall& call) {
    return export_key(context, call, true);
}

}  // namespace tolvane::server::routes
