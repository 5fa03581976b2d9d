#pragma once

#include "server/src/app/service_context.h"
#include "server/src/http/message.h"

// Handlers of rest/v1/{table}: read, insert and delete under the row rules.
namespace tolvane::server::routes {

http::Response read_rows(ServiceContext& context, const http::Request& request);
http::Response insert_rows(ServiceContext& context, const http::Request& request);
http::Response delete_rows(ServiceContext& context, const http::Request& request);

}  // namespace tolvane::server::routes
