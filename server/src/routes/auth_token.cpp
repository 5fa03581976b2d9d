/*
 * Serves the token endpoint for two grant types. token() picks the grant from the grant_type
 * parameter, parses the body once and passes it on. password_grant rate-limits, verifies the
 * credentials and the confirmation, then records the sign-in and starts a session in one
 * transaction. refresh_grant exchanges a refresh token for a new session within a reuse window.
 * Both reply with session JSON built from the user and the grant.
 */
#include "server/src/auth/auth_request.h"
#include "server/src/auth/password_policy.h"
#include "server/src/auth/user_json.h"
#include "server/src/routes/auth_routes.h"
#include "server/src/util/time_text.h"

namespace tolvane::server::routes {

namespace {

using auth::AuthError;

// Shared by the unknown-address and wrong-password cases, so the reply does not show which one
// happened.
const AuthError kInvalidCredentials{400, "invalid_credentials", "Invalid login credentials"};

http::Response password_grant(ServiceContext& context, const http::Request& request,
                              const nlohmann::json& body) {
    const auto email_field = auth::text_field(body, "email");
    const auto password = auth::text_field(body, "password");
    if (!email_field || !password) {
        return auth::error_response(
            request, {400, "bad_json", "Could not parse request body as JSON: wrong field type"});
    }
    const auto email = auth::users::normalise_email(*email_field);
    if (email.empty()) {
        return auth::error_response(request, {400, "validation_failed", "missing email or phone"});
    }
    const auto now = now_micros();
    // Both counters take the attempt, so one address cannot spread guesses over many
    // accounts nor many addresses gang up on one account.
    const bool by_address = context.sign_in_by_address.allow(request.remote_addr, now);
    // The two results are kept in separate variables rather than joined with &&, so the second
    // counter is charged even when the first already refuses.
    const bool by_email = context.sign_in_by_email.allow(email, now);
    if (!by_address || !by_email) {
        return auth::error_response(request,
                                    {429, "over_request_rate_limit", "Request rate limit reached"});
    }

    auto lease = context.pool.acquire();
    auto user = auth::users::find_by_email(*lease, email);
    lease->release();
    // The password is verified before the confirmation check, so an unconfirmed account with a
    // wrong password still gets invalid_credentials.
    if (!user || !auth::PasswordHasher::verify(user->password_hash, *password)) {
        return auth::error_response(request, kInvalidCredentials);
    }
    if (!user->email_confirmed_at) {
        return auth::error_response(request, {400, "email_not_confirmed", "Email not confirmed"});
    }
    const auto grant = db::in_transaction(*lease, [&] {
        auth::users::record_sign_in(*lease, user->id, now);
        return auth::sessions::start(*lease, user->id, now);
    });
    // The in-memory record is brought up to the values just written, so the returned user shows
    // this sign-in.
    user->last_sign_in_at = now;
    user->updated_at = now;
    auto session = auth::session_json(context, *user, grant);
    // The weakness note is added only after a successful sign-in and does not block it.
    if (auto weak = auth::weakness(*password, context.settings.password_min_length)) {
        session["weak_password"] = *weak;
    }
    return http::Response::json(200, session);
}

http::Response refresh_grant(ServiceContext& context, const http::Request& request,
                             const nlohmann::json& body) {
    const auto token = auth::text_field(body, "refresh_token");
    if (!token || token->empty()) {
        return auth::oauth_error_response("invalid_request", "refresh_token required");
    }
    auto lease = context.pool.acquire();
    // Converts seconds to microseconds, the unit of now_micros; a 10-second window becomes
    // 10,000,000.
    const auto reuse = context.settings.refresh_reuse_seconds * 1'000'000;
    return db::in_transaction(*lease, [&]() -> http::Response {
        auto outcome = auth::sessions::refresh(*lease, *token, now_micros(), reuse);
        if (const auto* fault = std::get_if<auth::RefreshFault>(&outcome)) {
            if (*fault == auth::RefreshFault::already_used) {
                return auth::error_response(request, {400, "refresh_token_already_used",
                                                      "Invalid Refresh Token: Already Used"});
            }
            // Any fault other than already_used is reported as not found.
            return auth::error_response(request, {400, "refresh_token_not_found",
                                                  "Invalid Refresh Token: Refresh Token Not Found"});
        }
        const auto& grant = std::get<auth::SessionGrant>(outcome);
        // Sessions go with their user, so the user of a live token always exists.
        const auto user = auth::users::find_by_id(*lease, grant.user_id);
        return http::Response::json(200, auth::session_json(context, *user, grant));
    });
}

}  // namespace

http::Response token(ServiceContext& context, const http::Request& request) {
    const auto grant_type = request.param("grant_type").value_or("");
    // Unsupported grant types are refused before the body is read.
    if (grant_type != "password" && grant_type != "refresh_token") {
        return auth::error_response(request, {400, "invalid_credentials", "unsupported_grant_type"});
    }
    auto parsed = auth::json_body(request);
    if (auto* error = std::get_if<AuthError>(&parsed)) return auth::error_response(request, *error);
    const auto& body = std::get<nlohmann::json>(parsed);
    return grant_type == "password" ? password_grant(context, request, body)
                                    : refresh_grant(context, request, body);
}

}  // namespace tolvane::server::routes
