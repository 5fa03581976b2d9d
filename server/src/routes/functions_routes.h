#pragma once

#include <string>
#include <vector>

#include "server/src/app/service_context.h"
#include "server/src/functions/function_call.h"
#include "server/src/http/router.h"

// functions/v1: the relay and the seven wallet functions, and the QR image.
namespace tolvane::server::routes {

struct NamedFunction {
    std::string name;
    functions::Function function;
};

/// The relay in front of the functions: checks the bearer token (401 plain text with
/// x-relay-error), finds the function (404), admits POST only (405), parses the body and
/// turns anything a function throws into 500 "Internal Server Error".
http::Handler function_relay(ServiceContext& context, std::vector<NamedFunction> functions);

http::Response generate_wallet(ServiceContext& context, const functions::FunctionCall& call);
http::Response decrypt_wallet_key(ServiceContext& context, const functions::FunctionCall& call);
http::Response admin_decrypt_wallet(ServiceContext& context, const functions::FunctionCall& call);
http::Response fetch_btc_data(ServiceContext& context, const functions::FunctionCall& call);
http::Response fetch_eth_data(ServiceContext& context, const functions::FunctionCall& call);
http::Response send_btc_transaction(ServiceContext& context, const functions::FunctionCall& call);
http::Response send_eth_transaction(ServiceContext& context, const functions::FunctionCall& call);

/// GET /v1/create-qr-code/?size=WxH&data=TEXT: a PNG QR code of TEXT.
http::Response create_qr_code(ServiceContext& context, const http::Request& request);

}  // namespace tolvane::server::routes
