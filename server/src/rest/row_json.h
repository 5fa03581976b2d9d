#pragma once

#include <string>
#include <vector>

#include "server/src/db/statement.h"
#include "server/src/rest/table_schema.h"

namespace tolvane::server::rest {

/// Appends the current row of `s` as a JSON object; column i of the statement is
/// `columns[i]`. Decimals are written as JSON numbers in their exact stored spelling.
void append_row(std::string& out, const std::vector<const Column*>& columns, const db::Statement& s);

}  // namespace tolvane::server::rest
