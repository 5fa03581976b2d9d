/*
 * Turns a table request's query string into a Query, checking every name against the table's
 * exposed columns. `select` is read first, whatever its position, and then each other parameter is
 * handled in order until the first error, which becomes the answer. Filter values are converted to
 * the column's stored form here, so later SQL can compare them directly. An empty `order` item,
 * repeated `order` lists and repeated filters all append, while a repeated limit or offset keeps
 * the last value.
 */
#include "server/src/rest/query.h"

#include <charconv>
#include <string>
#include <string_view>

#include "server/src/rest/column_value.h"

namespace tolvane::server::rest {

namespace {

RestError unknown_column(const Table& table, std::string_view name) {
    return {400, "42703",
            "column " + std::string(table.name) + "." + std::string(name) + " does not exist"};
}

RestError parse_failure(const std::string& what, std::string_view text) {
    return {400, "PGRST100", "failed to parse " + what + " (" + std::string(text) + ")"};
}

// Always yields at least one part: "" gives one empty part and "a,,b" gives "a", "", "b", so
// callers catch the empty names.
std::vector<std::string_view> split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const auto end = text.find(by, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::optional<RestError> parse_select(const Table& table, std::string_view text, Query& q) {
    // An empty or "*" select takes every exposed column in table order.
    if (text.empty() || text == "*") {
        for (const auto& c : table.columns) {
            if (c.exposed) q.select.push_back(&c);
        }
        return std::nullopt;
    }
    for (auto name : split(text, ',')) {
        // A "*" inside a list returns at once: names before it stay selected, and names after it
        // are not read.
        if (name == "*") return parse_select(table, "*", q);
        if (name.empty()) return parse_failure("select parameter", text);
        const auto* column = table.exposed_column(name);
        if (column == nullptr) return unknown_column(table, name);
        q.select.push_back(column);
    }
    return std::nullopt;
}

std::optional<RestError> parse_order(const Table& table, std::string_view text, Query& q) {
    for (auto term : split(text, ',')) {
        const auto parts = split(term, '.');
        // More than three parts ("a.asc.nullsfirst.x") or an empty column name (".asc") is
        // malformed.
        if (parts.size() > 3 || parts[0].empty()) return parse_failure("order", text);
        const auto* column = table.exposed_column(parts[0]);
        if (column == nullptr) return unknown_column(table, parts[0]);
        OrderTerm order{column, false, false};
        bool nulls_given = false;
        for (size_t i = 1; i < parts.size(); ++i) {
            if (parts[i] == "asc" || parts[i] == "desc") {
                // The direction must come straight after the column, so "a.nullsfirst.asc" fails.
                if (i != 1) return parse_failure("order", text);
                order.descending = parts[i] == "desc";
            } else if (parts[i] == "nullsfirst" || parts[i] == "nullslast") {
                order.nulls_first = parts[i] == "nullsfirst";
                nulls_given = true;
            } else {
                return parse_failure("order", text);
            }
        }
        // Without a choice, NULLs sort as the largest value, as in the database proper.
        if (!nulls_given) order.nulls_first = order.descending;
        q.order.push_back(order);
    }
    return std::nullopt;
}

std::optional<RestError> parse_count(std::string_view text, std::optional<std::int64_t>& out) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty, partial ("10x"), signed ("+5") or negative counts are all refused.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) {
        return parse_failure("limit/offset", text);
    }
    out = value;
    return std::nullopt;
}

std::optional<RestError> parse_filter(const Table& table, std::string_view name,
                                      std::string_view text, Query& q) {
    const auto* column = table.exposed_column(name);
    if (column == nullptr) return unknown_column(table, name);
    if (!text.starts_with("eq.")) {
        auto failure = parse_failure("filter", text);
        failure.details = "only the eq operator is supported";
        return failure;
    }
    auto value = value_from_text(*column, text.substr(3));
    if (auto* error = std::get_if<RestError>(&value)) return *error;
    q.filters.push_back({column, std::get<db::Value>(std::move(value))});
    return std::nullopt;
}

}  // namespace

std::variant<Query, RestError> parse_query(const Table& table, const http::Request& request) {
    Query q;
    std::optional<RestError> error =
        parse_select(table, request.param("select").value_or("*"), q);
    // The loop stops at the first error, so later parameters are never checked.
    for (auto it = request.query.begin(); !error && it != request.query.end(); ++it) {
        const auto& [name, value] = *it;
        // `select` was read above, and `apikey` is the gateway's, so neither is treated as a
        // filter.
        if (name == "select" || name == "apikey") continue;
        if (name == "order") {
            error = parse_order(table, value, q);
        } else if (name == "limit") {
            error = parse_count(value, q.limit);
        } else if (name == "offset") {
            error = parse_count(value, q.offset);
        } else {
            error = parse_filter(table, name, value, q);
        }
    }
    if (error) return *error;
    return q;
}

}  // namespace tolvane::server::rest
