#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvane::server::http {

/// A request as the handlers see it; header names are lowercase.
struct Request {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> query;  // decoded
    std::multimap<std::string, std::string> headers;
    std::string body;
    std::string remote_addr;
    std::vector<std::string> path_params;  // captures of "{name}" route segments, in order

    /// The first value of a header (name in lowercase), or "" when absent.
    [[nodiscard]] std::string header(std::string_view name) const;
    [[nodiscard]] bool has_header(std::string_view name) const;
    [[nodiscard]] std::optional<std::string> param(std::string_view name) const;
};

/// An answer; handlers build it and never throw.
struct Response {
    int status = 200;
    std::string content_type;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;

    void set_header(std::string name, std::string value);
    [[nodiscard]] const std::string* find_header(std::string_view name) const;

    static Response json(int status, const nlohmann::json& body);
    static Response empty(int status);
    static Response text(int status, std::string body);
};

}  // namespace tolvane::server::http
