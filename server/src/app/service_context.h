#pragma once

#include "server/src/app/data_dir.h"
#include "server/src/app/settings.h"
#include "server/src/auth/jwt.h"
#include "server/src/auth/password_hasher.h"
#include "server/src/auth/rate_limiter.h"
#include "server/src/crypto/key_box.h"
#include "server/src/db/pool.h"

namespace tolvane::server {

/// What the route handlers share: settings, secrets, the database and the auth helpers.
/// Built once by `serve`; every member is safe to use from many request threads.
struct ServiceContext {
    ServiceContext(Settings s, DataDirContents d)
        : settings(std::move(s)),
          secrets(std::move(d)),
          pool(data_dir::database_file(settings.data_dir)),
          jwt(secrets.jwt_secret),
          key_box(secrets.key_encryption_key),
          hasher(settings.hash_cost),
          sign_in_by_email(settings.sign_in_limit_per_email, settings.sign_in_window_seconds * 1'000'000),
          sign_in_by_address(settings.sign_in_limit_per_address,
                             settings.sign_in_window_seconds * 1'000'000) {}

    Settings settings;
    DataDirContents secrets;
    db::Pool pool;
    auth::Jwt jwt;
    crypto::KeyBox key_box;
    auth::PasswordHasher hasher;
    auth::RateLimiter sign_in_by_email;
    auth::RateLimiter sign_in_by_address;
};

}  // namespace tolvane::server
