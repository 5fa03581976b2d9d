#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace tolvane::server::testing {

/// An answer as the tests see it; header names are lowercase.
struct HttpAnswer {
    int status = 0;  // 0 when there was no answer
    std::multimap<std::string, std::string> headers;
    std::string body;

    [[nodiscard]] std::string header(const std::string& lowercase_name) const;
    /// The body as JSON (discarded value when it is not JSON).
    [[nodiscard]] nlohmann::json json() const;
};

using Headers = std::multimap<std::string, std::string>;

/// A keep-alive HTTP/1.1 client for one loopback service. Not thread-safe; one per thread.
class HttpClient {
public:
    HttpClient(const std::string& host, int port);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Sends one request; `target` is path plus query (already encoded).
    HttpAnswer send(const std::string& method, const std::string& target, const Headers& headers,
                    const std::string& body = "", const std::string& content_type = "application/json");

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Percent-encodes a query value.
std::string url_encode(const std::string& value);

}  // namespace tolvane::server::testing
