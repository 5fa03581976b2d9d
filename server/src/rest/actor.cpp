/*
 * Chooses one token per request: the `apikey` header, else the `apikey` query parameter, and a
 * bearer Authorization header replaces either. It verifies that token and maps its `role` claim to
 * an Actor, or gives a 401 RestError. Expired tokens get PGRST303, and forged, malformed or
 * unknown-role tokens get PGRST301.
 */
#include "server/src/rest/actor.h"

#include <strings.h>

#include "server/src/util/random_text.h"

namespace tolvane::server::rest {

std::variant<Actor, RestError> actor_of(const ServiceContext& context, const http::Request& request) {
    std::string token = request.header("apikey");
    if (token.empty()) token = request.param("apikey").value_or("");
    const auto authorization = request.header("authorization");
    // The length must exceed 7, so a bare "Bearer " with nothing after it leaves the API key in
    // use; the scheme matches in any letter case.
    if (authorization.size() > 7 && strncasecmp(authorization.c_str(), "bearer ", 7) == 0) {
        token = authorization.substr(7);
    }
    auto verified = context.jwt.verify(token);
    if (const auto* fault = std::get_if<auth::JwtFault>(&verified)) {
        if (*fault == auth::JwtFault::expired) {
            return RestError{401, "PGRST303", "JWT expired"};
        }
        return RestError{401, "PGRST301",
                         *fault == auth::JwtFault::bad_signature ? "JWSError JWSInvalidSignature"
                                                                 : "JWSError (CompactDecodeError)"};
    }
    const auto& claims = std::get<nlohmann::json>(verified);
    // A token without a string `role` claim acts as anon.
    const auto role = claims.contains("role") && claims["role"].is_string()
                          ? claims["role"].get<std::string>()
                          : std::string("anon");
    if (role == "anon") return Actor{Role::anon, {}};
    if (role == "service_role") return Actor{Role::service, {}};
    // Any role besides anon, service_role and authenticated is refused even with a valid
    // signature.
    if (role != "authenticated") {
        return RestError{401, "PGRST301", "JWT role is not allowed"};
    }
    const auto sub = claims.contains("sub") && claims["sub"].is_string()
                         ? claims["sub"].get<std::string>()
                         : std::string();
    // A token without a usable subject matches no owner, so it sees nothing.
    return Actor{Role::authenticated, is_uuid(sub) ? sub : std::string()};
}

}  // namespace tolvane::server::rest
