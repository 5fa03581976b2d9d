/*
 * Serves the signed-in caller's own user record and logout. Both authenticate the request on a
 * pooled connection first; logout then ends this session, all sessions or all other sessions of
 * that user.
 */
#include "server/src/auth/auth_request.h"
#include "server/src/auth/session_store.h"
#include "server/src/auth/user_json.h"
#include "server/src/routes/auth_routes.h"

namespace tolvane::server::routes {

http::Response get_user(ServiceContext& context, const http::Request& request) {
    auto lease = context.pool.acquire();
    auto caller = auth::authenticate(context, *lease, request);
    if (auto* error = std::get_if<auth::AuthError>(&caller)) {
        return auth::error_response(request, *error);
    }
    return http::Response::json(200, auth::user_json(std::get<auth::Caller>(caller).user));
}

http::Response logout(ServiceContext& context, const http::Request& request) {
    // Without a scope parameter, logout ends every session of the user; the scope is validated
    // before any database work.
    const auto scope = request.param("scope").value_or("global");
    if (scope != "global" && scope != "local" && scope != "others") {
        return auth::error_response(
            request, {400, "validation_failed", "Unsupported logout scope \"" + scope + "\""});
    }
    auto lease = context.pool.acquire();
    auto checked = auth::authenticate(context, *lease, request);
    if (auto* error = std::get_if<auth::AuthError>(&checked)) {
        return auth::error_response(request, *error);
    }
    const auto& caller = std::get<auth::Caller>(checked);
    lease->release();
    db::in_transaction(*lease, [&] {
        if (scope == "global") {
            auth::sessions::end_all(*lease, caller.user.id);
        } else if (scope == "local") {
            auth::sessions::end(*lease, caller.session_id);
        } else {
            // others ends every session of the user except the one this request was made with.
            auth::sessions::end_others(*lease, caller.user.id, caller.session_id);
        }
    });
    // Answers 204 with no body for all three scopes.
    return http::Response::empty(204);
}

}  // namespace tolvane::server::routes
