#pragma once

#include <string>
#include <vector>

#include "server/src/db/statement.h"
#include "server/src/rest/actor.h"
#include "server/src/rest/query.h"
#include "server/src/rest/table_schema.h"

namespace tolvane::server::rest {

/// SQL text and its bound values. Identifiers come only from the table schema; every value
/// from a request is a bound parameter.
struct Sql {
    std::string text;
    std::vector<db::Value> params;
};

/// SELECT of the query's columns from the rows `actor` may read, filtered and ordered.
Sql select_sql(const Table& table, const Actor& actor, const Query& query);
/// DELETE of the filtered rows `actor` may delete, returning the query's columns.
Sql delete_sql(const Table& table, const Actor& actor, const Query& query);
/// INSERT of one row with the given columns (values bound in that order), returning `select`.
std::string insert_sql(const Table& table, const std::vector<const Column*>& columns,
                       const std::vector<const Column*>& select);

/// True when `actor` may insert a row owned by `owner` (the row's user_id, may be NULL).
bool may_insert(const Table& table, const Actor& actor, const db::Value& owner);

}  // namespace tolvane::server::rest
