/*
 * Builds the JSON the auth answers return for an account: a user object with one email identity
 * and, for a granted session, the access-token claims, the signed token and the refresh token.
 * Record times are microseconds passed through auth_timestamp, while token times are whole seconds
 * from now_seconds. Optional times are left out rather than written as null.
 */
#include "server/src/auth/user_json.h"

#include "server/src/util/time_text.h"

namespace tolvane::server::auth {

namespace {

const nlohmann::json& email_app_metadata() {
    // Built once on first use and shared by the user object and the token claims.
    static const nlohmann::json kMetadata{{"provider", "email"}, {"providers", {"email"}}};
    return kMetadata;
}

nlohmann::json metadata_of(const UserRecord& user) {
    // Stored metadata that is not valid JSON, or not an object, becomes {} rather than failing the
    // answer.
    auto metadata = nlohmann::json::parse(user.user_metadata, nullptr, false);
    return metadata.is_object() ? metadata : nlohmann::json::object();
}

void put_time(nlohmann::json& out, const char* key, const std::optional<std::int64_t>& at) {
    if (at) out[key] = auth_timestamp(*at);
}

}  // namespace

nlohmann::json user_json(const UserRecord& user) {
    const auto created = auth_timestamp(user.created_at);
    const auto updated = auth_timestamp(user.updated_at);
    // The identity carries the user's id as identity_id, id and user_id alike, and email_verified
    // follows whether a confirmation time is stored.
    nlohmann::json identity{{"identity_id", user.id},
                            {"id", user.id},
                            {"user_id", user.id},
                            {"identity_data",
                             {{"sub", user.id},
                              {"email", user.email},
                              {"email_verified", user.email_confirmed_at.has_value()},
                              {"phone_verified", false}}},
                            {"provider", "email"},
                            {"created_at", created},
                            {"updated_at", updated},
                            {"email", user.email}};
    put_time(identity, "last_sign_in_at", user.last_sign_in_at);

    nlohmann::json out{{"id", user.id},
                       {"aud", "authenticated"},
                       {"role", "authenticated"},
                       {"email", user.email},
                       {"phone", ""},
                       {"app_metadata", email_app_metadata()},
                       {"user_metadata", metadata_of(user)},
                       {"identities", {identity}},
                       {"created_at", created},
                       {"updated_at", updated},
                       {"is_anonymous", false}};
    put_time(out, "email_confirmed_at", user.email_confirmed_at);
    // confirmed_at is written from the same stored value as email_confirmed_at.
    put_time(out, "confirmed_at", user.email_confirmed_at);
    put_time(out, "confirmation_sent_at", user.confirmation_sent_at);
    put_time(out, "last_sign_in_at", user.last_sign_in_at);
    return out;
}

nlohmann::json session_json(const ServiceContext& context, const UserRecord& user,
                            const SessionGrant& grant) {
    // now is read once so exp, iat and expires_at agree: with now 1000 and a lifetime of 3600, exp
    // and expires_at are both 4600.
    const auto now = now_seconds();
    const auto lifetime = context.settings.access_token_seconds;
    // amr uses the session's stored signed_in_at, so tokens issued on refresh keep the original
    // sign-in time rather than the refresh time.
    const nlohmann::json claims{
        {"aud", "authenticated"},
        {"exp", now + lifetime},
        {"iat", now},
        {"sub", user.id},
        {"iss", context.settings.service_url + "/auth/v1"},
        {"email", user.email},
        {"phone", ""},
        {"role", "authenticated"},
        {"session_id", grant.session_id},
        {"aal", "aal1"},
        {"amr", {{{"method", "password"}, {"timestamp", grant.signed_in_at}}}},
        {"is_anonymous", false},
        {"app_metadata", email_app_metadata()},
        {"user_metadata", metadata_of(user)}};
    // The access token is signed with the service's Jwt; the refresh token goes out in plain form,
    // although only its digest is stored.
    return {{"access_token", context.jwt.sign(claims)},
            {"token_type", "bearer"},
            {"expires_in", lifetime},
            {"expires_at", now + lifetime},
            {"refresh_token", grant.refresh_token},
            {"user", user_json(user)}};
}

}  // namespace tolvane::server::auth
