#include "server/src/http/http_server.h"

#include <httplib.h>

#include <cctype>
#include <iostream>

#include "server/src/util/ascii_case.h"

namespace tolvane::server::http {

namespace {

constexpr std::size_t kKeepAliveMaxRequests = 10000;
constexpr time_t kKeepAliveIdleSeconds = 5;

Request to_request(const httplib::Request& in) {
    Request out;
    out.method = in.method;
    out.path = in.path;
    out.query.insert(in.params.begin(), in.params.end());
    for (const auto& [name, value] : in.headers) out.headers.emplace(ascii_lowercase(name), value);
    out.body = in.body;
    out.remote_addr = in.remote_addr;
    return out;
}

void write(const Response& from, httplib::Response& to) {
    to.status = from.status;
    for (const auto& [name, value] : from.headers) to.set_header(name, value);
    if (!from.body.empty() || !from.content_type.empty()) {
        to.set_content(from.body, from.content_type.empty() ? "text/plain" : from.content_type);
    }
}

}  // namespace

struct HttpServer::Impl {
    httplib::Server server;
    Handler handler;
};

HttpServer::HttpServer(ServerOptions options, Handler handler)
    : impl_(std::make_unique<Impl>()) {
    impl_->handler = std::move(handler);
    auto& s = impl_->server;
    const auto threads = options.worker_threads;
    // Each keep-alive connection holds a worker while it is open, so the pool is sized for
    // the expected number of concurrent clients, not for the number of cores.
    s.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    s.set_keep_alive_max_count(kKeepAliveMaxRequests);
    s.set_keep_alive_timeout(kKeepAliveIdleSeconds);
    s.set_payload_max_length(options.max_body_bytes);
    s.set_tcp_nodelay(true);

    auto dispatch = [this](const httplib::Request& in, httplib::Response& out) {
        auto request = to_request(in);
        write(impl_->handler(request), out);
    };
    const std::string any = ".*";
    s.Get(any, dispatch);
    s.Post(any, dispatch);
    s.Put(any, dispatch);
    s.Patch(any, dispatch);
    s.Delete(any, dispatch);
    s.Options(any, dispatch);

    // Refusals the library makes itself (oversized body, malformed request line) still get
    // a JSON body and the CORS header a browser page needs to read them.
    s.set_error_handler([](const httplib::Request&, httplib::Response& out) {
        if (!out.body.empty()) return;
        const std::string message = out.status == 413   ? "Request body is too large"
                                    : out.status == 414 ? "Request URI is too long"
                                    : out.status == 404 ? "Not found"
                                                        : "Bad request";
        out.set_header("Access-Control-Allow-Origin", "*");
        out.set_content(nlohmann::json{{"message", message}}.dump(), "application/json; charset=utf-8");
    });
    // Handlers do not throw; this is the last resort if one does anyway.
    s.set_exception_handler([](const httplib::Request&, httplib::Response& out, std::exception_ptr) {
        out.status = 500;
        out.set_content(R"({"message":"Internal Server Error"})", "application/json; charset=utf-8");
    });
}

HttpServer::~HttpServer() = default;

int HttpServer::bind(const std::string& host, int port) {
    if (port == 0) return impl_->server.bind_to_any_port(host);
    return impl_->server.bind_to_port(host, port) ? port : -1;
}

bool HttpServer::run() { return impl_->server.listen_after_bind(); }

void HttpServer::stop() { impl_->server.stop(); }

}  // namespace tolvane::server::http
