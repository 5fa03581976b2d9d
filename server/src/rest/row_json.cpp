/*
 * Writes the statement's current row as one compact JSON object, pairing result column i with
 * columns[i]: SQL NULL becomes null, numeric text goes out unquoted, and everything else becomes
 * an escaped JSON string.
 */
#include "server/src/rest/row_json.h"

#include <nlohmann/json.hpp>

namespace tolvane::server::rest {

namespace {

void append_string(std::string& out, std::string_view text) {
    // Bad UTF-8 is replaced instead of throwing, and non-ASCII text is kept as it is.
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void append_row(std::string& out, const std::vector<const Column*>& columns, const db::Statement& s) {
    out += '{';
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) out += ',';
        append_string(out, columns[i]->name);
        out += ':';
        const int index = static_cast<int>(i);
        if (s.is_null(index)) {
            out += "null";
        } else if (columns[i]->type == ColumnType::numeric) {
            out += s.text(index);
        } else {
            append_string(out, s.text(index));
        }
    }
    out += '}';
}

}  // namespace tolvane::server::rest
