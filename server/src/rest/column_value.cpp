/*
 * Turns the text of a filter or a JSON body field into the value a column stores, so that SQL
 * comparisons and inserts use one spelling: lowercase UUIDs, canonical decimals, timestamps in
 * table form. `value_from_json` sends every non-null value through `value_from_text`, then checks
 * the column's allowed list. Errors carry database-style codes: 22P02 for bad syntax, 22007 for
 * bad timestamps, 23514 for values outside the list.
 */
#include "server/src/rest/column_value.h"

#include <algorithm>
#include <cctype>

#include "server/src/util/ascii_case.h"
#include "server/src/util/decimal_text.h"
#include "server/src/util/random_text.h"
#include "server/src/util/time_text.h"

namespace tolvane::server::rest {

namespace {

RestError invalid_input(const char* type, std::string_view text) {
    return {400, "22P02",
            std::string("invalid input syntax for type ") + type + ": \"" + std::string(text) + "\""};
}

}  // namespace

std::variant<db::Value, RestError> value_from_text(const Column& column, std::string_view text) {
    switch (column.type) {
        case ColumnType::uuid:
            if (!is_uuid(text)) return invalid_input("uuid", text);
            // Lowercased so that an uppercase UUID in a filter matches the stored lowercase form.
            return ascii_lowercase(text);
        case ColumnType::numeric:
            if (auto decimal = canonical_decimal(text)) return *decimal;
            return invalid_input("numeric", text);
        case ColumnType::timestamp:
            if (auto at = parse_timestamp(text)) return table_timestamp(*at);
            return RestError{400, "22007",
                             "invalid input syntax for type timestamp with time zone: \"" +
                                 std::string(text) + "\""};
        // Text columns keep the input exactly as given.
        case ColumnType::text: break;
    }
    return std::string(text);
}

std::variant<db::Value, RestError> value_from_json(const Table& table, const Column& column,
                                                   const nlohmann::json& value) {
    if (value.is_null()) return std::monostate{};
    // Numbers reach a numeric column in their JSON spelling; anything else is read as text,
    // the way the database casts a JSON field into a column.
    const auto text = value.is_string() ? value.get<std::string>() : value.dump();
    auto converted = value_from_text(column, text);
    if (std::holds_alternative<RestError>(converted) || column.allowed.empty()) return converted;
    // The allowed list is compared with the text before conversion, not with the stored form.
    if (std::find(column.allowed.begin(), column.allowed.end(), text) == column.allowed.end()) {
        return RestError{400, "23514",
                         "new row for relation \"" + std::string(table.name) +
                             "\" violates check constraint \"" + std::string(table.name) + "_" +
                             std::string(column.name) + "_check\""};
    }
    return converted;
}

}  // namespace tolvane::server::rest
