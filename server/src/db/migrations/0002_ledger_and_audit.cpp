#include "server/src/db/migrations/list.h"

namespace tolvane::server::db::migrations {

// The local development chains and the key-export audit trail.
// Amounts are base units (satoshi, wei) as decimal integer text: SQLite's numbers cannot
// hold 18-decimal amounts exactly, so arithmetic happens in the service, inside the
// transaction that reads and writes the balances. Addresses are kept lowercase.
// The audit rows name users by id without a foreign key: they outlive deleted accounts.
const Migration k0002LedgerAndAudit{2, "ledger and audit", R"sql(
CREATE TABLE ledger_balances (
    chain TEXT NOT NULL CHECK (chain IN ('bitcoin', 'ethereum')),
    address TEXT NOT NULL,
    asset TEXT NOT NULL,
    units TEXT NOT NULL,
    PRIMARY KEY (chain, address, asset)
);

CREATE TABLE ledger_transfers (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    hash TEXT NOT NULL UNIQUE,
    chain TEXT NOT NULL CHECK (chain IN ('bitcoin', 'ethereum')),
    asset TEXT NOT NULL,
    from_address TEXT NOT NULL,
    to_address TEXT NOT NULL,
    units TEXT NOT NULL,
    fee_units TEXT NOT NULL,
    signature TEXT,
    created_at TEXT NOT NULL
);
CREATE INDEX ledger_transfers_from ON ledger_transfers(chain, from_address);
CREATE INDEX ledger_transfers_to ON ledger_transfers(chain, to_address);

CREATE TABLE key_export_audit (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    created_at TEXT NOT NULL,
    function TEXT NOT NULL,
    caller_id TEXT,
    caller_is_admin INTEGER NOT NULL,
    wallet_id TEXT NOT NULL,
    named_owner_id TEXT,
    outcome TEXT NOT NULL
);
)sql"};

}  // namespace tolvane::server::db::migrations
