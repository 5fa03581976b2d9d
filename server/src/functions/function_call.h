#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "server/src/app/service_context.h"
#include "server/src/auth/user_store.h"
#include "server/src/db/connection.h"
#include "server/src/http/message.h"
#include "shell/result.h"

namespace tolvane::server::functions {

/// The status of a function's own refusals ({"error": text}). The client shows a refusal's
/// text only from a 2xx answer, so refusals the user can act on (a bad address, too little
/// balance, a wallet that is not theirs) answer 200. Kept here, in one place.
inline constexpr int kRefusalStatus = 200;

/// A request that passed the relay: its verified token claims and its JSON object body.
struct FunctionCall {
    const http::Request& request;
    nlohmann::json claims;
    /// The body object; empty when the body was not a JSON object (has_object_body false),
    /// which every field read then reports, so each function refuses it its own way.
    nlohmann::json body;
    bool has_object_body = true;
    /// Top-level number fields as spelled in the body ("0.1", "1e-8"), so amounts are read
    /// exactly rather than through a double.
    std::map<std::string, std::string> number_texts;
};

using Function = http::Response (*)(ServiceContext&, const FunctionCall&);

/// {"error": text} with kRefusalStatus.
http::Response refusal(const std::string& text);
/// {"error": text} with 500: the service itself failed (e.g. a stored key that no longer
/// opens); the text names no secret.
http::Response failure(const std::string& text);
/// A JSON object answer with 200.
http::Response reply(const nlohmann::json& body);

/// A required text field; the failure says which field is missing or not text.
Result<std::string> text_field(const FunctionCall& call, const char* name);
/// A required number field, as spelled in the body; the failure says what is wrong.
Result<std::string> number_field(const FunctionCall& call, const char* name);

/// The signed-in account the call's token names (session and account must still exist);
/// the failure is the refusal text for anyone else (the anon key, a deleted account).
Result<auth::UserRecord> signed_in_user(ServiceContext& context, db::Connection& c,
                                        const FunctionCall& call);

}  // namespace tolvane::server::functions
