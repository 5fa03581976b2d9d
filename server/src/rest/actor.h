#pragma once

#include <string>
#include <variant>

#include "server/src/app/service_context.h"
#include "server/src/http/message.h"
#include "server/src/rest/rest_error.h"

namespace tolvane::server::rest {

enum class Role { anon, authenticated, service };

/// Who a table request acts for, from its bearer token (or the API key without one).
struct Actor {
    Role role;
    std::string user_id;  // the token's `sub`; empty for anon and service
};

/// The actor of a request, or the refusal of its token (expired, forged, unknown role).
std::variant<Actor, RestError> actor_of(const ServiceContext& context, const http::Request& request);

}  // namespace tolvane::server::rest
