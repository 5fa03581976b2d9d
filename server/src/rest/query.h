#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "server/src/db/statement.h"
#include "server/src/http/message.h"
#include "server/src/rest/rest_error.h"
#include "server/src/rest/table_schema.h"

namespace tolvane::server::rest {

struct Filter {
    const Column* column;
    db::Value value;
};

struct OrderTerm {
    const Column* column;
    bool descending;
    bool nulls_first;
};

/// The parsed query string of a table request. Every column is one of the table's exposed
/// columns, every value is converted to its column's stored form.
struct Query {
    std::vector<const Column*> select;
    std::vector<Filter> filters;
    std::vector<OrderTerm> order;
    std::optional<std::int64_t> limit;
    std::optional<std::int64_t> offset;
};

/// Reads `select` (* or a list of names), `order` (col.asc|desc[.nullsfirst|.nullslast],
/// comma lists), `limit`, `offset` and `col=eq.value` filters; `apikey` belongs to the
/// gateway and is skipped. Unknown columns give 42703, malformed parts PGRST100, bad values
/// their type's invalid-input code.
std::variant<Query, RestError> parse_query(const Table& table, const http::Request& request);

}  // namespace tolvane::server::rest
