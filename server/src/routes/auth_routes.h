#pragma once

#include "server/src/app/service_context.h"
#include "server/src/http/message.h"

// Handlers of auth/v1. Each answers every outcome itself and never throws past its caller
// except for database failures, which the router turns into 500.
namespace tolvane::server::routes {

http::Response signup(ServiceContext& context, const http::Request& request);
http::Response token(ServiceContext& context, const http::Request& request);
http::Response get_user(ServiceContext& context, const http::Request& request);
http::Response logout(ServiceContext& context, const http::Request& request);

}  // namespace tolvane::server::routes
