/*
 * Turns a schema Table, the calling Actor and a parsed Query into SQLite text with numbered
 * placeholders. rule() writes the row-access condition and where() appends the equality filters.
 * Both push values onto the same params vector and name each placeholder after the vector's new
 * size, so the numbers run in binding order. insert_sql builds its own placeholders, and
 * may_insert is the separate ownership check for inserts.
 */
#include "server/src/rest/table_sql.h"

namespace tolvane::server::rest {

namespace {

std::string joined_names(const std::vector<const Column*>& columns) {
    std::string out;
    for (const auto* c : columns) {
        if (!out.empty()) out += ", ";
        out += c->name;
    }
    return out;
}

// The row rule as a WHERE condition: what row-level security would add to the query.
std::string rule(Access access, const Actor& actor, std::vector<db::Value>& params) {
    // Constant conditions: the service role matches every row, while anonymous callers and tables
    // closed for this operation match none.
    if (actor.role == Role::service) return "1";
    if (actor.role == Role::anon || access == Access::none) return "0";
    const std::string owner(kOwnerColumn);
    params.emplace_back(actor.user_id);
    const auto me = "?" + std::to_string(params.size());
    if (access == Access::own) return owner + " = " + me;
    // The admin branch uses the same placeholder twice, so only one value is bound for it.
    return "(" + owner + " = " + me + " OR EXISTS (SELECT 1 FROM user_roles r WHERE r.user_id = " +
           me + " AND r.role = 'admin'))";
}

std::string where(Access access, const Actor& actor, const Query& q, std::vector<db::Value>& params) {
    std::string out = " WHERE " + rule(access, actor, params);
    for (const auto& f : q.filters) {
        params.push_back(f.value);
        // Example: own access with one filter on status gives " WHERE user_id = ?1 AND status =
        // ?2".
        out += " AND " + std::string(f.column->name) + " = ?" + std::to_string(params.size());
    }
    return out;
}

}  // namespace

Sql select_sql(const Table& table, const Actor& actor, const Query& q) {
    Sql sql;
    sql.text = "SELECT " + joined_names(q.select) + " FROM " + std::string(table.name) +
               where(table.read, actor, q, sql.params);
    for (size_t i = 0; i < q.order.size(); ++i) {
        const auto& o = q.order[i];
        const std::string name(o.column->name);
        // Decimals are stored as text; they sort by value, not by spelling.
        sql.text += (i == 0 ? " ORDER BY " : ", ") +
                    (o.column->type == ColumnType::numeric ? "CAST(" + name + " AS REAL)" : name) +
                    (o.descending ? " DESC" : " ASC") + (o.nulls_first ? " NULLS FIRST" : " NULLS LAST");
    }
    if (q.limit || q.offset) {
        // SQLite reads a negative LIMIT as no limit, so an offset alone still works: offset 20
        // without a limit binds -1 and 20.
        sql.params.emplace_back(q.limit.value_or(-1));
        sql.text += " LIMIT ?" + std::to_string(sql.params.size());
        sql.params.emplace_back(q.offset.value_or(0));
        sql.text += " OFFSET ?" + std::to_string(sql.params.size());
    }
    return sql;
}

Sql delete_sql(const Table& table, const Actor& actor, const Query& q) {
    Sql sql;
    sql.text = "DELETE FROM " + std::string(table.name) + where(table.remove, actor, q, sql.params) +
               " RETURNING " + joined_names(q.select);
    return sql;
}

std::string insert_sql(const Table& table, const std::vector<const Column*>& columns,
                       const std::vector<const Column*>& select) {
    std::string placeholders;
    for (size_t i = 1; i <= columns.size(); ++i) {
        // Three columns give "?1, ?2, ?3", matching values bound in the columns' order.
        placeholders += (i == 1 ? "?" : ", ?") + std::to_string(i);
    }
    return "INSERT INTO " + std::string(table.name) + " (" + joined_names(columns) + ") VALUES (" +
           placeholders + ") RETURNING " + joined_names(select);
}

bool may_insert(const Table& table, const Actor& actor, const db::Value& owner) {
    if (actor.role == Role::service) return true;
    // own and own_or_admin are treated alike here: only a row whose owner equals the caller's id
    // passes.
    if (actor.role == Role::anon || table.insert == Access::none || actor.user_id.empty()) {
        return false;
    }
    const auto* id = std::get_if<std::string>(&owner);
    // A NULL owner, or any non-text value, holds no string and is refused.
    return id != nullptr && *id == actor.user_id;
}

}  // namespace tolvane::server::rest
