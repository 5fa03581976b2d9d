#pragma once

#include <span>

#include "server/src/db/connection.h"

namespace tolvane::server::db {

/// One schema step; `version` is the PRAGMA user_version the database has after it.
struct Migration {
    int version;
    const char* name;
    const char* sql;
};

/// Every migration, in order (one file per step under migrations/).
std::span<const Migration> all_migrations();

/// Applies the pending migrations, each in its own transaction together with the new
/// user_version. Throws SqlError when a step fails or when the database is newer than
/// this program knows.
void migrate(Connection& c);

}  // namespace tolvane::server::db
