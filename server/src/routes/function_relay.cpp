/*
 * Builds the one handler behind every functions/v1/{name} request. It checks the bearer token,
 * looks the name up in the list it was given, admits POST only, parses the body and calls the
 * function with the verified claims. Refusals made before a function runs carry x-relay-error and
 * an sb-error-code. A function that throws is logged to stderr and answered with a plain 500
 * tagged WORKER_ERROR. The handler holds `context` by reference and owns the function list moved
 * into it.
 */
#include <strings.h>

#include <iostream>

#include "server/src/functions/json_body.h"
#include "server/src/routes/functions_routes.h"

namespace tolvane::server::routes {

namespace {

// Error codes the relay names in sb-error-code; local choices, kept together here.
constexpr const char* kNoAuthHeader = "UNAUTHORIZED_NO_AUTH_HEADER";
constexpr const char* kInvalidJwt = "UNAUTHORIZED_INVALID_JWT_FORMAT";
constexpr const char* kNotFound = "NOT_FOUND";
constexpr const char* kMethodNotAllowed = "METHOD_NOT_ALLOWED";
constexpr const char* kWorkerError = "WORKER_ERROR";

// A refusal made before the request reached a function.
http::Response relay_error(int status, std::string text, const char* code) {
    auto r = http::Response::text(status, std::move(text));
    r.set_header("x-relay-error", "true");
    r.set_header("sb-error-code", code);
    return r;
}

// Unlike relay_error this sets no x-relay-error, so a client can tell a failure inside a function
// from a refusal made in front of it.
http::Response internal_error() {
    auto r = http::Response::text(500, "Internal Server Error");
    r.set_header("sb-error-code", kWorkerError);
    return r;
}

// Every exception stops here: each is written to stderr with the function's name, and the caller
// gets internal_error instead.
http::Response run(ServiceContext& context, functions::Function function, const std::string& name,
                   const functions::FunctionCall& call) {
    // Nothing a function throws carries key material: messages are ours or SQLite's.
    try {
        return function(context, call);
    } catch (const std::exception& e) {
        std::cerr << "tolvane-server: function " << name << " failed: " << e.what() << "\n";
    } catch (const db::SqlError& e) {
        std::cerr << "tolvane-server: function " << name << " failed: database: " << e.message
                  << "\n";
    } catch (...) {
        std::cerr << "tolvane-server: function " << name << " failed\n";
    }
    return internal_error();
}

}  // namespace

http::Handler function_relay(ServiceContext& context, std::vector<NamedFunction> functions) {
    return [&context,
            functions = std::move(functions)](const http::Request& request) -> http::Response {
        const auto authorization = request.header("authorization");
        if (authorization.empty())
            return relay_error(401, "Missing authorization header", kNoAuthHeader);
        // The token must follow a case-insensitive "Bearer " prefix and be at least one character
        // long: "Bearer " alone is exactly 7 characters and is refused here, before verify could
        // see an empty token.
        if (authorization.size() <= 7 || strncasecmp(authorization.c_str(), "bearer ", 7) != 0) {
            return relay_error(401, "Invalid JWT", kInvalidJwt);
        }
        // verify yields either a JwtFault or the claims as JSON, and the claims are moved into the
        // call below.
        auto verified = context.jwt.verify(std::string_view(authorization).substr(7));
        if (std::holds_alternative<auth::JwtFault>(verified))
            return relay_error(401, "Invalid JWT", kInvalidJwt);

        const auto& name = request.path_params.at(0);
        const auto found = std::find_if(functions.begin(), functions.end(),
                                        [&name](const NamedFunction& f) { return f.name == name; });
        if (found == functions.end()) {
            auto r = http::Response::json(
                404, {{"code", kNotFound}, {"message", "Requested function was not found"}});
            r.set_header("sb-error-code", kNotFound);
            return r;
        }
        // The name is looked up before the method is checked, so a GET to an unknown name answers
        // 404 and a GET to a known one answers 405.
        if (request.method != "POST")
            return relay_error(405, "Method not allowed", kMethodNotAllowed);

        // A body that does not parse as an object still reaches the function, as an empty object
        // with has_object_body false.
        auto body = functions::parse_json_body(request.body);
        functions::FunctionCall call{
            .request = request,
            .claims = std::get<nlohmann::json>(std::move(verified)),
            .body = body ? std::move(body->object) : nlohmann::json::object(),
            .has_object_body = body.has_value(),
            .number_texts =
                body ? std::move(body->number_texts) : std::map<std::string, std::string>{}};
        return run(context, found->function, name, call);
    };
}

}  // namespace tolvane::server::routes
