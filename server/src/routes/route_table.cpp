#include "server/src/routes/route_table.h"

#include "server/src/http/middleware.h"
#include "server/src/routes/auth_routes.h"
#include "server/src/routes/rest_routes.h"

namespace tolvane::server::routes {

http::Router build_router(ServiceContext& context, bool access_log) {
    auto bind = [&context](http::Response (*handler)(ServiceContext&, const http::Request&)) {
        return [&context, handler](const http::Request& request) { return handler(context, request); };
    };

    std::vector<http::Middleware> middleware{
        http::cors(),
        http::api_key(context.secrets.anon_key, context.secrets.service_role_key),
    };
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
    };
    return {std::move(middleware), std::move(routes)};
}

}  // namespace tolvane::server::routes
