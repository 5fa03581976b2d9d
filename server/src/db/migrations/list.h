/*
 * Declares the migration step constants that each numbered step file defines.
 */
#pragma once

#include "server/src/db/migrations.h"

namespace tolvane::server::db::migrations {

extern const Migration k0001InitialSchema;
extern const Migration k0002LedgerAndAudit;

}  // namespace tolvane::server::db::migrations
