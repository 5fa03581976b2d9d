#pragma once

#include "server/src/db/migrations.h"

namespace tolvane::server::db::migrations {

extern const Migration k0001InitialSchema;

}  // namespace tolvane::server::db::migrations
