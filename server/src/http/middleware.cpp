/*
 * Builds the server's middlewares, each a name with an optional before step that may answer the
 * request itself and an optional after step that edits the response. cors answers every OPTIONS
 * preflight and stamps the allow-origin and expose headers on responses. function_cors gives paths
 * under its prefix their own preflight answer and allowed headers. api_key demands one of two
 * known keys unless the path starts with an open prefix. access_log writes one line per request to
 * stderr.
 */
#include "server/src/http/middleware.h"

#include <sodium.h>

#include <cctype>
#include <cstdio>

namespace tolvane::server::http {

namespace {

constexpr const char* kExposedHeaders =
    "Content-Range, Content-Profile, Preference-Applied, Content-Location, Location, Range-Unit, "
    "X-Supabase-Api-Version, x-sb-error-code, sb-error-code, x-relay-error";
constexpr const char* kDefaultAllowedHeaders =
    "authorization, x-client-info, apikey, content-type, accept-profile, content-profile, prefer, "
    "x-supabase-api-version, accept, range";

// Only header-name characters survive, so an echoed request header cannot inject anything.
std::string header_list(const std::string& requested) {
    std::string out;
    for (const char c : requested) {
        // Characters outside letters, digits, '-', '_', ',' and space are dropped, so the echoed
        // list cannot carry CR or LF into a header.
        if (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == ',' ||
            c == ' ') {
            out += c;
        }
    }
    // When nothing survives, for example when the preflight sent no list, the fixed default list
    // is answered.
    return out.empty() ? kDefaultAllowedHeaders : out;
}

constexpr const char* kFunctionAllowedHeaders = "authorization, x-client-info, apikey, content-type";

bool same_key(const std::string& a, const std::string& b) {
    // sodium_memcmp takes the same time wherever the bytes differ; it needs equal lengths, so the
    // length check comes first and is not hidden.
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

Middleware cors() {
    return {"cors",
            [](Request& request) -> std::optional<Response> {
                // Requests other than OPTIONS pass through to later handlers.
                if (request.method != "OPTIONS") return std::nullopt;
                auto r = Response::empty(200);
                r.set_header("Access-Control-Allow-Methods", "GET, POST, PATCH, PUT, DELETE, OPTIONS");
                r.set_header("Access-Control-Allow-Headers",
                             header_list(request.header("access-control-request-headers")));
                // 86400 seconds lets a browser cache this preflight answer for one day.
                r.set_header("Access-Control-Max-Age", "86400");
                return r;
            },
            [](const Request&, Response& response) {
                response.set_header("Access-Control-Allow-Origin", "*");
                response.set_header("Access-Control-Expose-Headers", kExposedHeaders);
            }};
}

Middleware function_cors(std::string prefix) {
    return {"function_cors",
            [prefix](Request& request) -> std::optional<Response> {
                // Only OPTIONS requests under the prefix are answered here, with a plain "ok".
                if (request.method != "OPTIONS" || !request.path.starts_with(prefix)) return std::nullopt;
                return Response::text(200, "ok");
            },
            [prefix](const Request& request, Response& response) {
                if (request.path.starts_with(prefix)) {
                    // set_header replaces any Allow-Headers value already on the response instead
                    // of adding a second one.
                    response.set_header("Access-Control-Allow-Headers", kFunctionAllowedHeaders);
                }
            }};
}

Middleware api_key(std::string anon_key, std::string service_role_key, std::vector<std::string> open_prefixes) {
    return {"api_key",
            [anon = std::move(anon_key), service = std::move(service_role_key), open = std::move(open_prefixes)](
                Request& request) -> std::optional<Response> {
                // A path under an open prefix skips the key check entirely.
                for (const auto& prefix : open) {
                    if (request.path.starts_with(prefix)) return std::nullopt;
                }
                auto key = request.header("apikey");
                // The header wins; the apikey query parameter is read only when the header is
                // absent or empty.
                if (key.empty()) key = request.param("apikey").value_or("");
                if (key.empty()) {
                    return Response::json(401, {{"message", "No API key found in request"},
                                                {"hint", "No `apikey` request header or url param was found."}});
                }
                // Either of the two keys is accepted.
                if (!same_key(key, anon) && !same_key(key, service)) {
                    return Response::json(401, {{"message", "Invalid API key"},
                                                {"hint", "Double check your Supabase `anon` or `service_role` API key."}});
                }
                return std::nullopt;
            },
            nullptr};
}

Middleware access_log() {
    return {"access_log", nullptr, [](const Request& request, Response& response) {
                // The path is decoded request text: control characters must not forge lines.
                std::string path = request.path.substr(0, 200);
                // The path is cut to 200 characters before cleaning, so one log line stays short.
                for (auto& c : path) {
                    // Each non-printable byte, including newline, becomes '?'.
                    if (std::isprint(static_cast<unsigned char>(c)) == 0) c = '?';
                }
                std::fprintf(stderr, "%s %s %d\n", request.method.c_str(), path.c_str(),
                             response.status);
            }};
}

}  // namespace tolvane::server::http
