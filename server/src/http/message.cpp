/*
 * Looks up request headers and query parameters, and builds responses. Request lookups are exact
 * matches, so header names must be passed in lowercase. Response headers match regardless of case,
 * and set_header overwrites the first matching entry in place instead of adding a second.
 */
#include "server/src/http/message.h"

#include <strings.h>

namespace tolvane::server::http {

std::string Request::header(std::string_view name) const {
    const auto it = headers.find(std::string(name));
    // An absent header and a header with an empty value both read as "".
    return it == headers.end() ? std::string() : it->second;
}

bool Request::has_header(std::string_view name) const {
    return headers.contains(std::string(name));
}

std::optional<std::string> Request::param(std::string_view name) const {
    const auto it = query.find(std::string(name));
    if (it == query.end()) return std::nullopt;
    return it->second;
}

void Response::set_header(std::string name, std::string value) {
    for (auto& [n, v] : headers) {
        if (strcasecmp(n.c_str(), name.c_str()) == 0) {
            v = std::move(value);
            return;
        }
    }
    headers.emplace_back(std::move(name), std::move(value));
}

const std::string* Response::find_header(std::string_view name) const {
    for (const auto& [n, v] : headers) {
        // Lengths are compared first, so strncasecmp never reads past the end of the view, which
        // need not end in a zero byte.
        if (n.size() == name.size() && strncasecmp(n.data(), name.data(), n.size()) == 0) return &v;
    }
    return nullptr;
}

Response Response::json(int status, const nlohmann::json& body) {
    // The replace handler swaps invalid UTF-8 in strings for the replacement character instead of
    // throwing, which keeps json from throwing on odd text.
    return {status, "application/json; charset=utf-8",
            body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), {}};
}

Response Response::empty(int status) { return {status, "", "", {}}; }

Response Response::text(int status, std::string body) {
    return {status, "text/plain; charset=utf-8", std::move(body), {}};
}

}  // namespace tolvane::server::http
