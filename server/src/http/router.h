#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/src/http/message.h"

namespace tolvane::server::http {

using Handler = std::function<Response(const Request&)>;

/// One line of the route table. `pattern` is a path whose "{name}" segments match any one
/// segment and are passed to the handler in Request::path_params. `method` "*" takes every
/// method (the handler decides which it answers).
struct Route {
    std::string method;
    std::string pattern;
    Handler handler;
};

/// A step run around every request. `before` may answer instead of the routes (nullopt lets
/// the request go on); `after` may add to every answer, including those of `before`.
struct Middleware {
    std::string name;
    std::function<std::optional<Response>(Request&)> before;
    std::function<void(const Request&, Response&)> after;
};

/// Runs the middleware list and dispatches to the route table. Never throws: a handler that
/// throws is logged and answered with 500. Thread-safe once built.
class Router {
public:
    Router(std::vector<Middleware> middleware, std::vector<Route> routes)
        : middleware_(std::move(middleware)), routes_(std::move(routes)) {}

    Response handle(Request& request) const;

private:
    Response dispatch(Request& request) const;

    std::vector<Middleware> middleware_;
    std::vector<Route> routes_;
};

}  // namespace tolvane::server::http
