#include "server/src/db/migrations/list.h"

namespace tolvane::server::db::migrations {

// Auth state (users, sessions, refresh tokens) and the three tables the REST interface
// serves. Timestamps are UTC text that sorts in time order; ids are lowercase UUID text.
// Refresh tokens are kept only as SHA-256 digests; a rotated token keeps its successor
// sealed under a key derived from itself, so only its holder can recover it. The wallet key columns are written by
// the wallet functions and are never part of a REST answer.
const Migration k0001InitialSchema{1, "initial schema", R"sql(
CREATE TABLE users (
    id TEXT PRIMARY KEY,
    email TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    user_metadata TEXT NOT NULL DEFAULT '{}',
    email_confirmed_at TEXT,
    confirmation_sent_at TEXT,
    last_sign_in_at TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

CREATE TABLE sessions (
    id TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    signed_in_at INTEGER NOT NULL,
    created_at TEXT NOT NULL
);
CREATE INDEX sessions_user_id ON sessions(user_id);

CREATE TABLE refresh_tokens (
    token_digest TEXT PRIMARY KEY,
    session_id TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
    revoked_at INTEGER,
    child_sealed BLOB,
    created_at INTEGER NOT NULL
);
CREATE INDEX refresh_tokens_session_id ON refresh_tokens(session_id);

CREATE TABLE user_wallets (
    id TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    wallet_type TEXT NOT NULL CHECK (wallet_type IN ('bitcoin', 'ethereum')),
    address TEXT NOT NULL,
    encrypted_private_key BLOB NOT NULL,
    key_nonce BLOB NOT NULL,
    created_at TEXT NOT NULL
);
CREATE INDEX user_wallets_user_id ON user_wallets(user_id);

CREATE TABLE transactions (
    id TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    wallet_id TEXT,
    transaction_hash TEXT NOT NULL,
    transaction_type TEXT NOT NULL CHECK (transaction_type IN ('send', 'receive')),
    from_address TEXT,
    to_address TEXT,
    amount TEXT,
    currency TEXT,
    status TEXT NOT NULL DEFAULT 'completed' CHECK (status IN ('completed', 'pending', 'failed')),
    notes TEXT,
    created_at TEXT NOT NULL,
    UNIQUE (user_id, transaction_hash)
);

CREATE TABLE user_roles (
    id TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    role TEXT NOT NULL,
    created_at TEXT NOT NULL,
    UNIQUE (user_id, role)
);
)sql"};

}  // namespace tolvane::server::db::migrations
