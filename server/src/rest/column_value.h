#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "server/src/db/statement.h"
#include "server/src/rest/rest_error.h"
#include "server/src/rest/table_schema.h"

namespace tolvane::server::rest {

/// A filter's text turned into the stored form of `column` (lowercase UUID, canonical
/// decimal, canonical UTC time), or the invalid-input refusal.
std::variant<db::Value, RestError> value_from_text(const Column& column, std::string_view text);

/// A body field turned into the stored form of `column`; JSON null becomes NULL. Checks the
/// type and the column's list of allowed values.
std::variant<db::Value, RestError> value_from_json(const Table& table, const Column& column,
                                                   const nlohmann::json& value);

}  // namespace tolvane::server::rest
