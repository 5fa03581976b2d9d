/*
 * Builds the functions' JSON answers and reads the required fields of a call's body, each read
 * failing with a message that names the field. A field read checks, in order: that the body was an
 * object, that the field is present (absent and JSON null both count as missing), then its type.
 * signed_in_user turns the authentication result into the account or a single refusal text.
 */
#include "server/src/functions/function_call.h"

#include "server/src/auth/auth_request.h"

namespace tolvane::server::functions {

http::Response refusal(const std::string& text) {
    return http::Response::json(kRefusalStatus, {{"error", text}});
}

http::Response failure(const std::string& text) {
    return http::Response::json(500, {{"error", text}});
}

http::Response reply(const nlohmann::json& body) { return http::Response::json(200, body); }

namespace {

constexpr const char* kNotAnObject = "The request body must be a JSON object";

}  // namespace

Result<std::string> text_field(const FunctionCall& call, const char* name) {
    if (!call.has_object_body) return Failure{kNotAnObject};
    const auto it = call.body.find(name);
    if (it == call.body.end() || it->is_null()) return Failure{std::string(name) + " is required"};
    if (!it->is_string()) return Failure{std::string(name) + " must be text"};
    auto text = it->get<std::string>();
    // An empty string is reported as missing, with the same message as an absent field.
    if (text.empty()) return Failure{std::string(name) + " is required"};
    return text;
}

Result<std::string> number_field(const FunctionCall& call, const char* name) {
    if (!call.has_object_body) return Failure{kNotAnObject};
    const auto it = call.body.find(name);
    if (it == call.body.end() || it->is_null()) return Failure{std::string(name) + " is required"};
    // The field must both be a JSON number and have a recorded spelling; the spelling is returned,
    // so 0.1 arrives as "0.1" and not as a double.
    const auto spelled = call.number_texts.find(name);
    if (!it->is_number() || spelled == call.number_texts.end()) {
        return Failure{std::string(name) + " must be a number"};
    }
    return spelled->second;
}

Result<auth::UserRecord> signed_in_user(ServiceContext& context, db::Connection& c,
                                        const FunctionCall& call) {
    auto caller = auth::authenticate(context, c, call.request);
    if (auto* found = std::get_if<auth::Caller>(&caller)) return std::move(found->user);
    // Every non-Caller outcome, whatever the reason, gets this same refusal text.
    return Failure{"You must be signed in"};
}

}  // namespace tolvane::server::functions
