#pragma once

#include <string>
#include <vector>

#include "server/src/http/router.h"

namespace tolvane::server::http {

/// Answers CORS preflight requests and adds the CORS headers to every answer
/// (any origin; credentials are bearer tokens, never cookies).
Middleware cors();

/// The CORS rules of functions (paths under `prefix`): a preflight answers "ok", and every
/// answer names the request headers functions accept. Runs before `cors`.
Middleware function_cors(std::string prefix);

/// The gateway's key check: every other request must carry one of the project's API keys
/// in the `apikey` header or query parameter; 401 otherwise. Paths under `open_prefixes`
/// need no key.
Middleware api_key(std::string anon_key, std::string service_role_key, std::vector<std::string> open_prefixes);

/// One line per request on stderr: method, path (never the query, which may hold a key), status.
Middleware access_log();

}  // namespace tolvane::server::http
