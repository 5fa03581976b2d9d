#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include "server/src/app/service_context.h"
#include "server/src/auth/auth_error.h"
#include "server/src/auth/user_store.h"
#include "server/src/http/message.h"

namespace tolvane::server::auth {

/// The request body as a JSON object, or the bad_json refusal. The refusal names only the
/// position of the fault, never the body's text (it may hold a password).
std::variant<nlohmann::json, AuthError> json_body(const http::Request& request);

/// A text field of a body: "" when absent or null, nullopt when present but not text.
std::optional<std::string> text_field(const nlohmann::json& body, const char* key);

/// The signed-in caller of /user and /logout.
struct Caller {
    UserRecord user;
    std::string session_id;  // "" when the token names none
};

/// Checks the Bearer access token, its session and its user.
std::variant<Caller, AuthError> authenticate(const ServiceContext& context, db::Connection& c,
                                             const http::Request& request);

}  // namespace tolvane::server::auth
