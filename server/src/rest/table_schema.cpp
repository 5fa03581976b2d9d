/*
 * Holds the fixed schema the REST layer serves: three tables with their columns, types, visibility
 * and CHECK values, plus per-operation access rules and unique keys. Lookups go through find_table
 * by table name and then exposed_column by column name. Each is a linear scan that returns a
 * pointer into the same function-local static array, so the pointers stay valid for the life of
 * the program.
 */
#include "server/src/rest/table_schema.h"

#include <array>

namespace tolvane::server::rest {

namespace {

using enum ColumnType;

// The one list of tables and columns the REST interface knows; it mirrors the migrations.
const std::array<Table, 3>& tables() {
    // Built once on the first call and never changed. The fields after the columns follow Table's
    // order: read, insert, remove, unique_key, unique_constraint. For example, user_wallets is
    // readable by its owner or an admin, cannot be inserted through REST, and can be deleted by
    // its owner.
    static const std::array<Table, 3> kTables{
        Table{"user_wallets",
              {{.name = "id", .type = uuid, .generated = true},
               {.name = "user_id", .type = uuid, .required = true},
               {.name = "wallet_type", .type = text, .required = true, .allowed = {"bitcoin", "ethereum"}},
               {.name = "address", .type = text, .required = true},
               {.name = "encrypted_private_key", .type = text, .exposed = false},
               {.name = "key_nonce", .type = text, .exposed = false},
               {.name = "created_at", .type = timestamp, .generated = true}},
              Access::own_or_admin,
              Access::none,
              Access::own,
              {},
              {}},
        Table{"transactions",
              {{.name = "id", .type = uuid, .generated = true},
               {.name = "user_id", .type = uuid, .required = true},
               {.name = "wallet_id", .type = uuid},
               {.name = "transaction_hash", .type = text, .required = true},
               {.name = "transaction_type", .type = text, .required = true, .allowed = {"send", "receive"}},
               {.name = "from_address", .type = text},
               {.name = "to_address", .type = text},
               {.name = "amount", .type = numeric},
               {.name = "currency", .type = text},
               {.name = "status", .type = text, .allowed = {"completed", "pending", "failed"}},
               {.name = "notes", .type = text},
               {.name = "created_at", .type = timestamp, .generated = true}},
              Access::own,
              Access::own,
              Access::none,
              {"user_id", "transaction_hash"},
              "transactions_user_id_transaction_hash_key"},
        Table{"user_roles",
              {{.name = "id", .type = uuid, .generated = true},
               {.name = "user_id", .type = uuid, .required = true},
               {.name = "role", .type = text, .required = true},
               {.name = "created_at", .type = timestamp, .generated = true}},
              Access::own,
              Access::none,
              Access::none,
              {"user_id", "role"},
              "user_roles_user_id_role_key"},
    };
    return kTables;
}

}  // namespace

const Column* Table::exposed_column(std::string_view column) const {
    for (const auto& c : columns) {
        // A column with exposed = false, such as encrypted_private_key, returns nullptr just as an
        // unknown name does, so callers cannot tell hidden from absent.
        if (c.name == column && c.exposed) return &c;
    }
    return nullptr;
}

const Table* find_table(std::string_view name) {
    for (const auto& t : tables()) {
        // Exact, case-sensitive comparison, so "Transactions" finds nothing.
        if (t.name == name) return &t;
    }
    return nullptr;
}

}  // namespace tolvane::server::rest
