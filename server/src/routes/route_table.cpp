/*
 * Assembles the service's router from a middleware list and a route table, with every handler
 * bound to the same `context` by reference. The functions/v1 relay gets the seven named wallet
 * functions and accepts any method, checking method and token itself. Auth, rest and QR routes are
 * matched by method and path.
 */
#include "server/src/routes/route_table.h"

#include "server/src/http/middleware.h"
#include "server/src/routes/auth_routes.h"
#include "server/src/routes/functions_routes.h"
#include "server/src/routes/rest_routes.h"

namespace tolvane::server::routes {

http::Router build_router(ServiceContext& context, bool access_log) {
    // Adapts a plain handler function to a router handler by capturing the context reference and
    // the function pointer.
    auto bind = [&context](http::Response (*handler)(ServiceContext&, const http::Request&)) {
        return [&context, handler](const http::Request& request) { return handler(context, request); };
    };

    std::vector<http::Middleware> middleware{
        http::function_cors("/functions/v1/"),
        http::cors(),
        // The QR image is fetched by an <img> element, which sends no key.
        http::api_key(context.secrets.anon_key, context.secrets.service_role_key, {"/v1/create-qr-code"}),
    };

    std::vector<NamedFunction> functions{
        {"generate-wallet", generate_wallet},
        {"decrypt-wallet-key", decrypt_wallet_key},
        {"admin-decrypt-wallet", admin_decrypt_wallet},
        {"fetch-btc-data", fetch_btc_data},
        {"fetch-eth-data", fetch_eth_data},
        {"send-btc-transaction", send_btc_transaction},
        {"send-eth-transaction", send_eth_transaction},
    };
    // When enabled, the access log goes to the front of the middleware list, ahead of CORS and the
    // key check.
    if (access_log) middleware.insert(middleware.begin(), http::access_log());

    std::vector<http::Route> routes{
        // auth/v1
        {"POST", "/auth/v1/signup", bind(signup)},
        {"POST", "/auth/v1/token", bind(token)},
        {"GET", "/auth/v1/user", bind(get_user)},
        {"POST", "/auth/v1/logout", bind(logout)},
        // rest/v1
        {"GET", "/rest/v1/{table}", bind(read_rows)},
        {"HEAD", "/rest/v1/{table}", bind(read_rows)},
        {"POST", "/rest/v1/{table}", bind(insert_rows)},
        {"DELETE", "/rest/v1/{table}", bind(delete_rows)},
        // functions/v1: the relay checks method and token itself
        {"*", "/functions/v1/{name}", function_relay(context, std::move(functions))},
        // QR images
        {"GET", "/v1/create-qr-code/", bind(create_qr_code)},
        {"GET", "/v1/create-qr-code", bind(create_qr_code)},
    };
    return {std::move(middleware), std::move(routes)};
}

}  // namespace tolvane::server::routes
