#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "server/src/app/service_context.h"
#include "server/src/auth/session_store.h"
#include "server/src/auth/user_store.h"

namespace tolvane::server::auth {

/// The user object of the auth answers.
nlohmann::json user_json(const UserRecord& user);

/// The session object (access token, refresh token, user) for a granted session.
nlohmann::json session_json(const ServiceContext& context, const UserRecord& user,
                            const SessionGrant& grant);

}  // namespace tolvane::server::auth
