/*
 * Builds auth error responses in one of two body shapes, picked by the x-supabase-api-version
 * request header. A separate helper builds the OAuth-style 400 body.
 */
#include "server/src/auth/auth_error.h"

#include <cctype>

namespace tolvane::server::auth {

namespace {

constexpr const char* kDatedFormatVersion = "2024-01-01";

// "YYYY-MM-DD" compares correctly as text once its shape is checked.
bool wants_dated_format(const std::string& version) {
    // Requires digits at every position except 4 and 7. For example, "2024-03-15" and later dates
    // pick the dated shape, "2023-12-31" does not, and "2024-1-1" or an empty header fails the
    // length check.
    if (version.size() != 10 || version[4] != '-' || version[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (std::isdigit(static_cast<unsigned char>(version[i])) == 0) return false;
    }
    return version >= kDatedFormatVersion;
}

}  // namespace

http::Response error_response(const http::Request& request, const AuthError& error) {
    // The error's extra fields are kept, and the code and message keys written below replace any
    // same-named keys in them.
    nlohmann::json body = error.extra;
    const bool dated = wants_dated_format(request.header("x-supabase-api-version"));
    if (dated) {
        body["code"] = error.code;
        body["message"] = error.message;
    } else {
        // The older shape puts the numeric HTTP status in "code" and the text code in
        // "error_code".
        body["code"] = error.status;
        body["error_code"] = error.code;
        body["msg"] = error.message;
    }
    auto response = http::Response::json(error.status, body);
    // The version header is echoed only when the dated shape was used. The error-code header is
    // always set.
    if (dated) response.set_header("X-Supabase-Api-Version", kDatedFormatVersion);
    response.set_header("x-sb-error-code", error.code);
    return response;
}

http::Response oauth_error_response(const std::string& error, const std::string& description) {
    return http::Response::json(400, {{"error", error}, {"error_description", description}});
}

}  // namespace tolvane::server::auth
