/*
 * Runs each request through the `before` steps of the middleware list in order, then the route
 * table, then every `after` step, turning any exception from those first two stages into a 500
 * answer. `dispatch` walks the routes in table order, and the first route whose pattern and method
 * both match gives the answer. A path that some route matches only under other methods gets 405
 * rather than 404. `match` writes its captures straight into the request's path_params, so each
 * route it tries overwrites them.
 */
#include "server/src/http/router.h"

#include <iostream>
#include <string_view>

namespace tolvane::server::http {

namespace {

// Matches `path` against `pattern` segment by segment, collecting "{…}" captures.
bool match(std::string_view pattern, std::string_view path, std::vector<std::string>& captures) {
    captures.clear();
    while (!pattern.empty() || !path.empty()) {
        // Each round must begin with a '/' on both sides, so a trailing slash on one side only
        // fails: "/a/" against "/a" leaves "/" against "" and returns false.
        if (pattern.empty() || path.empty() || pattern[0] != '/' || path[0] != '/') return false;
        pattern.remove_prefix(1);
        path.remove_prefix(1);
        const auto p_end = std::min(pattern.find('/'), pattern.size());
        const auto s_end = std::min(path.find('/'), path.size());
        const auto p_seg = pattern.substr(0, p_end);
        const auto s_seg = path.substr(0, s_end);
        if (p_seg.starts_with('{') && p_seg.ends_with('}')) {
            // A capture needs a non-empty segment, so "/users/{id}" does not match "/users/".
            if (s_seg.empty()) return false;
            captures.emplace_back(s_seg);
        } else if (p_seg != s_seg) {
            return false;
        }
        pattern.remove_prefix(p_end);
        path.remove_prefix(s_end);
    }
    return true;
}

Response internal_error() {
    return Response::json(500, {{"message", "Internal Server Error"}});
}

}  // namespace

Response Router::handle(Request& request) const {
    Response response;
    try {
        std::optional<Response> early;
        for (const auto& m : middleware_) {
            // The first `before` that answers ends the chain, and the later `before` steps are
            // skipped.
            if (m.before && (early = m.before(request))) break;
        }
        response = early ? std::move(*early) : dispatch(request);
    } catch (const std::exception& e) {
        std::cerr << "tolvane-server: " << request.method << " " << request.path
                  << " failed: " << e.what() << "\n";
        response = internal_error();
    } catch (...) {
        response = internal_error();
    }
    // Every `after` step sees the final answer, whether it came from a `before` step, a route or
    // the 500 fallback.
    for (const auto& m : middleware_) {
        if (m.after) m.after(request, response);
    }
    return response;
}

Response Router::dispatch(Request& request) const {
    bool path_known = false;
    for (const auto& route : routes_) {
        // `match` clears and refills path_params, so the handler that answers sees only its own
        // route's captures.
        if (!match(route.pattern, request.path, request.path_params)) continue;
        path_known = true;
        if (route.method == "*" || route.method == request.method) return route.handler(request);
    }
    // Some route matched the path but none accepted this method.
    if (path_known) return Response::json(405, {{"message", "Method Not Allowed"}});
    return Response::json(404, {{"message", "no Route matched with those values"}});
}

}  // namespace tolvane::server::http
