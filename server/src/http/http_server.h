#pragma once

#include <functional>
#include <memory>
#include <string>

#include "server/src/http/message.h"

namespace tolvane::server::http {

struct ServerOptions {
    std::size_t max_body_bytes;
    std::size_t worker_threads;
};

/// The HTTP listener; the only place that knows the HTTP library.
/// `run` blocks; `stop` may be called from any thread.
class HttpServer {
public:
    using Handler = std::function<Response(Request&)>;

    HttpServer(ServerOptions options, Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Binds to host:port (port 0 picks a free one); returns the bound port, or -1.
    int bind(const std::string& host, int port);
    /// Serves until `stop`; false when the listener failed.
    bool run();
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tolvane::server::http
