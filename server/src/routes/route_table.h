#pragma once

#include "server/src/app/service_context.h"
#include "server/src/http/router.h"

namespace tolvane::server::routes {

/// The service's middleware and routes, bound to `context` (which must outlive the router).
http::Router build_router(ServiceContext& context, bool access_log);

}  // namespace tolvane::server::routes
