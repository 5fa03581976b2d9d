/*
 * Turns the raw parts of an auth request into checked values: the body as a JSON object, single
 * text fields of it, and the signed-in caller behind a Bearer token. authenticate checks in a
 * fixed order (header shape, then token signature and expiry through the service's Jwt, the sub
 * claim, the optional session, then the user) and returns the first refusal it meets.
 */
#include "server/src/auth/auth_request.h"

#include <strings.h>

#include "server/src/auth/session_store.h"

namespace tolvane::server::auth {

namespace {

// Every token refusal shares status 403 and code bad_jwt; only the message tail tells the causes
// apart.
AuthError bad_jwt(const std::string& why) {
    return {403, "bad_jwt", "invalid JWT: unable to parse or verify signature, " + why};
}

}  // namespace

std::variant<nlohmann::json, AuthError> json_body(const http::Request& request) {
    const std::string prefix = "Could not parse request body as JSON: ";
    try {
        auto body = nlohmann::json::parse(request.body);
        if (!body.is_object()) return AuthError{400, "bad_json", prefix + "expected an object"};
        return body;
    } catch (const nlohmann::json::parse_error& e) {
        return AuthError{400, "bad_json", prefix + "syntax error at byte " + std::to_string(e.byte)};
    }
}

std::optional<std::string> text_field(const nlohmann::json& body, const char* key) {
    const auto it = body.find(key);
    // Absent and null both give an empty string, so callers cannot tell them from an explicit "".
    if (it == body.end() || it->is_null()) return std::string();
    if (!it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::variant<Caller, AuthError> authenticate(const ServiceContext& context, db::Connection& c,
                                             const http::Request& request) {
    const auto authorization = request.header("authorization");
    // The header needs the seven-byte scheme plus at least one byte of token, and the scheme is
    // matched case-insensitively, so "bearer x" and "Bearer x" both pass while "Bearer " alone is
    // refused.
    if (authorization.size() <= 7 || strncasecmp(authorization.c_str(), "bearer ", 7) != 0) {
        return AuthError{401, "no_authorization", "This endpoint requires a valid Bearer token"};
    }
    auto verified = context.jwt.verify(std::string_view(authorization).substr(7));
    if (const auto* fault = std::get_if<JwtFault>(&verified)) {
        switch (*fault) {
            case JwtFault::expired: return bad_jwt("token has invalid claims: token is expired");
            case JwtFault::bad_signature: return bad_jwt("signature is invalid");
            // malformed leaves the switch and gets the shared message below.
            case JwtFault::malformed: break;
        }
        return bad_jwt("token is malformed");
    }
    const auto& claims = std::get<nlohmann::json>(verified);
    const auto sub = claims.value("sub", "");
    // A missing or empty sub is refused before any database lookup.
    if (sub.empty()) return AuthError{403, "bad_jwt", "invalid claim: missing sub claim"};

    Caller caller;
    caller.session_id = claims.value("session_id", "");
    // A token without session_id skips this check; one that names a session must still find it
    // stored, so an ended session stops its access tokens before they expire.
    if (!caller.session_id.empty() && !sessions::exists(c, caller.session_id)) {
        return AuthError{403, "session_not_found",
                         "Session from session_id claim in JWT does not exist"};
    }
    auto user = users::find_by_id(c, sub);
    if (!user) return AuthError{403, "user_not_found", "User from sub claim in JWT does not exist"};
    caller.user = std::move(*user);
    return caller;
}

}  // namespace tolvane::server::auth
