#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "server/src/http/message.h"

namespace tolvane::server::auth {

/// A refusal of the auth service with its machine code (e.g. "invalid_credentials").
struct AuthError {
    int status;
    std::string code;
    std::string message;
    nlohmann::json extra = nlohmann::json::object();  // further body fields (weak_password)
};

/// The error answer in the format the request asks for: the dated format when its
/// X-Supabase-Api-Version is 2024-01-01 or later, the older one otherwise. Both carry
/// x-sb-error-code.
http::Response error_response(const http::Request& request, const AuthError& error);

/// An OAuth-style refusal: {"error", "error_description"}, status 400.
http::Response oauth_error_response(const std::string& error, const std::string& description);

}  // namespace tolvane::server::auth
