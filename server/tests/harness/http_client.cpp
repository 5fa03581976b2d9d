/*
 * Implements the test HTTP client on top of cpp-httplib, hidden behind an Impl struct so the
 * header does not need httplib. send builds one request, lets the library send it over a
 * kept-alive connection, and turns the result into an HttpAnswer with lowercased header names. A
 * request that gets no answer returns an HttpAnswer whose status is still 0. url_encode
 * percent-encodes every byte except the unreserved characters.
 */
#include "server/tests/harness/http_client.h"

#include <httplib.h>

#include <cctype>
#include <cstdio>

namespace tolvane::server::testing {

// Lookup is exact, so it only matches because send stores names in lowercase; with repeated
// headers, multimap::find may return any one of the values.
std::string HttpAnswer::header(const std::string& name) const {
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

// Parses without exceptions, so a non-JSON body yields a discarded value instead of throwing.
nlohmann::json HttpAnswer::json() const { return nlohmann::json::parse(body, nullptr, false); }

struct HttpClient::Impl {
    explicit Impl(const std::string& host, int port) : client(host, port) {}
    httplib::Client client;
};

HttpClient::HttpClient(const std::string& host, int port) : impl_(std::make_unique<Impl>(host, port)) {
    impl_->client.set_keep_alive(true);
    // A 30-second read limit keeps a stalled service from hanging a test forever.
    impl_->client.set_read_timeout(30, 0);
}

HttpClient::~HttpClient() = default;

HttpAnswer HttpClient::send(const std::string& method, const std::string& target, const Headers& headers,
                            const std::string& body, const std::string& content_type) {
    httplib::Request request;
    request.method = method;
    request.path = target;
    for (const auto& [name, value] : headers) request.headers.emplace(name, value);
    // A POST always gets a body and Content-Type, even when empty, so an empty-body POST still
    // arrives declared as JSON; other methods get them only when a body is given.
    if (!body.empty() || method == "POST") {
        request.body = body;
        request.set_header("Content-Type", content_type);
    }
    HttpAnswer answer;
    auto result = impl_->client.send(request);
    // No result means the connection or send failed, so the answer keeps status 0 with no headers
    // or body.
    if (!result) return answer;
    answer.status = result->status;
    for (const auto& [name, value] : result->headers) {
        std::string lower = name;
        // Casts to unsigned char before tolower, since passing a negative char is undefined.
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        answer.headers.emplace(lower, value);
    }
    answer.body = result->body;
    return answer;
}

std::string url_encode(const std::string& value) {
    std::string out;
    for (const unsigned char c : value) {
        // Letters, digits and - _ . ~ pass through unchanged; every other byte, including
        // non-ASCII ones, becomes %XX with uppercase hex, so "=" becomes "%3D" and "+" becomes
        // "%2B".
        if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminating NUL.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace tolvane::server::testing
