/*
 * Handles e-mail sign-up. The body is parsed and checked and the password is hashed; then one
 * write transaction either inserts the new user or deals with an address already on file. With
 * confirmation on, the reply is a bare user, or a decoy for an address that is already confirmed.
 * With confirmation off, the user is signed in at once and a session is returned, unless the
 * address already exists.
 */
#include "server/src/auth/auth_request.h"
#include "server/src/auth/password_policy.h"
#include "server/src/auth/user_json.h"
#include "server/src/routes/auth_routes.h"
#include "server/src/util/random_text.h"
#include "server/src/util/time_text.h"

namespace tolvane::server::routes {

namespace {

using auth::AuthError;

constexpr std::size_t kMaxEmailLength = 255;

bool plausible_email(const std::string& email) {
    const auto at = email.find('@');
    return email.size() <= kMaxEmailLength && at != std::string::npos && at > 0 &&
           email.find('@', at + 1) == std::string::npos &&
           email.find('.', at + 2) != std::string::npos && email.back() != '.' &&
           email.find_first_of(" \t\r\n<>()[],;:\"\\") == std::string::npos;
}

// What a confirmed address gets when confirmation is on: a user that looks new, so that
// sign-up does not reveal which addresses have accounts.
nlohmann::json decoy_user(const std::string& email, std::int64_t now) {
    // Each call gets a fresh random id and an empty password hash, so nothing in the decoy comes
    // from the stored account.
    auth::UserRecord decoy{random_uuid(), email, "", "{}", std::nullopt, now, std::nullopt, now, now};
    auto out = auth::user_json(decoy);
    out["role"] = "";
    out["identities"] = nlohmann::json::array();
    return out;
}

}  // namespace

http::Response signup(ServiceContext& context, const http::Request& request) {
    auto parsed = auth::json_body(request);
    if (auto* error = std::get_if<AuthError>(&parsed)) return auth::error_response(request, *error);
    const auto& body = std::get<nlohmann::json>(parsed);

    const auto email_field = auth::text_field(body, "email");
    const auto password = auth::text_field(body, "password");
    // A missing data field defaults to an empty object; an explicit null is also accepted and is
    // stored as "{}" below.
    const auto data = body.value("data", nlohmann::json::object());
    if (!email_field || !password || !(data.is_object() || data.is_null())) {
        return auth::error_response(
            request, {400, "bad_json", "Could not parse request body as JSON: wrong field type"});
    }
    const auto email = auth::users::normalise_email(*email_field);
    // The checks run in a fixed order, so a body with both an empty email and an empty password
    // reports the email first.
    if (email.empty()) {
        return auth::error_response(request,
                                    {400, "validation_failed", "To signup, please provide your email"});
    }
    if (password->empty()) {
        return auth::error_response(request,
                                    {400, "validation_failed", "Signup requires a valid password"});
    }
    if (!plausible_email(email)) {
        return auth::error_response(
            request, {400, "validation_failed", "Unable to validate email address: invalid format"});
    }
    if (auto refusal = auth::check_new_password(*password, context.settings.password_min_length)) {
        return auth::error_response(request, *refusal);
    }

    // The slow hash runs before the write transaction so it never holds the database.
    const auto now = now_micros();
    const bool confirm_by_mail = context.settings.require_confirmation;
    auth::UserRecord user{random_uuid(),
                          email,
                          context.hasher.hash(*password),
                          data.is_object() ? data.dump() : "{}",
                          confirm_by_mail ? std::nullopt : std::optional(now),
                          confirm_by_mail ? std::optional(now) : std::nullopt,
                          confirm_by_mail ? std::nullopt : std::optional(now),
                          now,
                          now};

    auto lease = context.pool.acquire();
    return db::in_transaction(*lease, [&]() -> http::Response {
        // The lookup runs inside the write transaction, so the existence check and the insert or
        // renewal below happen together.
        if (auto existing = auth::users::find_by_email(*lease, email)) {
            if (!confirm_by_mail) {
                return auth::error_response(
                    request, {422, "user_already_exists", "User already registered"});
            }
            if (existing->email_confirmed_at) {
                return http::Response::json(200, decoy_user(email, now));
            }
            // Unconfirmed: the new sign-up replaces the pending one and is confirmed instead.
            existing->password_hash = user.password_hash;
            existing->user_metadata = user.user_metadata;
            existing->confirmation_sent_at = now;
            existing->updated_at = now;
            auth::users::renew_unconfirmed(*lease, *existing);
            // The reply keeps the existing user's id, not the fresh one generated above.
            return http::Response::json(200, auth::user_json(*existing));
        }
        auth::users::insert(*lease, user);
        if (confirm_by_mail) return http::Response::json(200, auth::user_json(user));
        // Without confirmation, the session starts in the same transaction that inserts the user.
        const auto grant = auth::sessions::start(*lease, user.id, now);
        return http::Response::json(200, auth::session_json(context, user, grant));
    });
}

}  // namespace tolvane::server::routes
