/*
 * Carries out rest/v1 reads, inserts and deletes. Each handler goes through with_table_request,
 * which settles the TableRequest, runs the handler's body and then adds the finishing headers.
 * Reads take a pooled connection and write matching rows into a JSON array. Writes run inside
 * write_transaction, where a refusal found after rows were changed is thrown as a Rollback, so the
 * change is undone and the refusal becomes the answer. Inserts check every body object with
 * prepare_row before the transaction opens, so one bad object writes nothing.
 */
#include <sqlite3.h>

#include "server/src/rest/column_value.h"
#include "server/src/rest/row_json.h"
#include "server/src/rest/table_sql.h"
#include "server/src/routes/rest_request.h"
#include "server/src/routes/rest_routes.h"
#include "server/src/util/random_text.h"
#include "server/src/util/time_text.h"

namespace tolvane::server::routes {

namespace {

using rest::RestError;

// Rolls a write back when its answer turns out to be a refusal (e.g. a single object was
// asked for and the write touched another number of rows).
struct Rollback {
    // The refusal sent in place of the write's own answer.
    http::Response response;
};

struct RowSet {
    // Array text built row by row; run_rows and insert_rows close it with ']'.
    std::string json = "[";
    std::size_t count = 0;
};

RowSet run_rows(db::Statement& s, const std::vector<const rest::Column*>& columns) {
    RowSet rows;
    while (s.step()) {
        // The post-increment puts a comma before every row but the first; with no rows the result
        // is "[]".
        if (rows.count++ > 0) rows.json += ',';
        rest::append_row(rows.json, columns, s);
    }
    rows.json += ']';
    return rows;
}

db::Statement& bound(db::Connection& c, const rest::Sql& sql) {
    auto& s = c.prepare(sql.text);
    // SQLite numbers parameters from 1, so params[0] binds to index 1.
    for (size_t i = 0; i < sql.params.size(); ++i) s.bind(static_cast<int>(i) + 1, sql.params[i]);
    return s;
}

RestError rls_violation(const rest::Table& table, const rest::Actor& actor) {
    // Anonymous callers get 401 and signed-in ones get 403, with the same code.
    return {actor.role == rest::Role::anon ? 401 : 403, "42501",
            "new row violates row-level security policy for table \"" + std::string(table.name) + "\""};
}

// Non-string values show as empty text in the duplicate-key detail.
std::string text_of(const db::Value& v) {
    const auto* s = std::get_if<std::string>(&v);
    return s != nullptr ? *s : std::string();
}

// One body object as columns and stored values, checked in the order the database
// checks them: columns, types, row rule, NOT NULL.
struct PreparedRow {
    // Parallel to values: columns[i] is bound with values[i], in this order, as the insert's
    // parameters.
    std::vector<const rest::Column*> columns;
    std::vector<db::Value> values;
};

std::variant<PreparedRow, RestError> prepare_row(const TableRequest& t, const nlohmann::json& object,
                                                 std::int64_t now) {
    const auto& table = *t.table;
    PreparedRow row;
    // Unknown columns, generated columns and values of the wrong type are refused at the first
    // offending key.
    for (const auto& [key, value] : object.items()) {
        const auto* column = table.exposed_column(key);
        if (column == nullptr) {
            return RestError{400, "PGRST204",
                             "Could not find the '" + key + "' column of '" + std::string(table.name) +
                                 "' in the schema cache"};
        }
        if (column->generated) {
            return RestError{400, "428C9",
                             "cannot insert a non-DEFAULT value into column \"" + key + "\""};
        }
        auto converted = rest::value_from_json(table, *column, value);
        if (auto* error = std::get_if<RestError>(&converted)) return *error;
        row.columns.push_back(column);
        row.values.push_back(std::get<db::Value>(std::move(converted)));
    }
    // Stays default-constructed when the body names no owner column, and may_insert judges that
    // value.
    db::Value owner;
    for (size_t i = 0; i < row.columns.size(); ++i) {
        if (row.columns[i]->name == rest::kOwnerColumn) owner = row.values[i];
    }
    if (!rest::may_insert(table, t.actor, owner)) return rls_violation(table, t.actor);
    // Generated columns are added only after the row rule is checked, so the rule sees just what
    // the caller sent. They then get a fresh UUID or a timestamp from `now`, which is shared by
    // the whole batch, so every row of one insert carries the same time.
    for (const auto& column : table.columns) {
        if (column.generated) {
            row.columns.push_back(&column);
            row.values.emplace_back(column.type == rest::ColumnType::uuid ? random_uuid()
                                                                          : table_timestamp(now));
            continue;
        }
        // A required column is refused when it is absent from the body or when its value is null.
        if (!column.required) continue;
        const auto it = std::find(row.columns.begin(), row.columns.end(), &column);
        if (it == row.columns.end() ||
            std::holds_alternative<std::monostate>(row.values[static_cast<size_t>(it - row.columns.begin())])) {
            return RestError{400, "23502",
                             "null value in column \"" + std::string(column.name) + "\" of relation \"" +
                                 std::string(table.name) + "\" violates not-null constraint"};
        }
    }
    return row;
}

RestError constraint_error(const TableRequest& t, const PreparedRow& row, const db::SqlError& e) {
    const auto& table = *t.table;
    if (e.code == SQLITE_CONSTRAINT_UNIQUE) {
        std::string names, values;
        // Names and values follow the order of unique_key and include only the key columns the
        // body set: with key (a, b) and values "x" and "y", the detail reads "Key (a, b)=(x, y)
        // already exists."
        for (const auto key : table.unique_key) {
            for (size_t i = 0; i < row.columns.size(); ++i) {
                if (row.columns[i]->name != key) continue;
                names += (names.empty() ? "" : ", ") + std::string(key);
                values += (values.empty() ? "" : ", ") + text_of(row.values[i]);
            }
        }
        return {409, "23505",
                "duplicate key value violates unique constraint \"" + std::string(table.unique_constraint) + "\"",
                "Key (" + names + ")=(" + values + ") already exists."};
    }
    if (e.code == SQLITE_CONSTRAINT_FOREIGNKEY) {
        return {409, "23503",
                "insert or update on table \"" + std::string(table.name) +
                    "\" violates foreign key constraint \"" + std::string(table.name) + "_user_id_fkey\""};
    }
    // Any other database error is rethrown as an ordinary exception, not as a Rollback answer.
    throw e;
}

http::Response write_answer(const TableRequest& t, int status, RowSet rows) {
    // Without return=representation the answer has no body, whatever rows came back. With it,
    // delete's 204 becomes 200 because a body follows, while insert keeps 201.
    if (t.returning != "representation") {
        auto r = http::Response::empty(status);
        r.set_header("Content-Range", "*/*");
        return r;
    }
    return rows_response(t, status == 204 ? 200 : status, std::move(rows.json), rows.count);
}

template <typename Body>
http::Response with_table_request(ServiceContext& context, const http::Request& request, bool write,
                                  Body&& body) {
    auto parsed = table_request(context, request, write);
    if (auto* error = std::get_if<RestError>(&parsed)) return rest::error_response(*error);
    const auto& t = std::get<TableRequest>(parsed);
    // finish runs on whatever body returns, its refusals included, but not on the refusals
    // table_request makes.
    auto response = body(t);
    finish(t, response);
    return response;
}

// Runs a write in one transaction; a Rollback thrown inside undoes it and is the answer.
template <typename Body>
http::Response write_transaction(ServiceContext& context, Body&& body) {
    auto lease = context.pool.acquire();
    try {
        return db::in_transaction(*lease, [&] { return body(*lease); });
    } catch (Rollback& rollback) {
        return std::move(rollback.response);
    }
}

}  // namespace

http::Response read_rows(ServiceContext& context, const http::Request& request) {
    return with_table_request(context, request, false, [&](const TableRequest& t) {
        auto lease = context.pool.acquire();
        auto rows = run_rows(bound(*lease, rest::select_sql(*t.table, t.actor, t.query)), t.query.select);
        return rows_response(t, 200, std::move(rows.json), rows.count);
    });
}

http::Response delete_rows(ServiceContext& context, const http::Request& request) {
    return with_table_request(context, request, true, [&](const TableRequest& t) {
        // A delete with no filter is refused before any connection is leased.
        if (t.query.filters.empty()) {
            return rest::error_response({400, "21000", "DELETE requires a WHERE clause"});
        }
        return write_transaction(context, [&](db::Connection& c) {
            auto rows = run_rows(bound(c, rest::delete_sql(*t.table, t.actor, t.query)), t.query.select);
            auto answer = write_answer(t, 204, std::move(rows));
            // rows_response refuses with 406 when a single object was asked for and the delete
            // touched any other number of rows; throwing undoes those deletes.
            if (answer.status >= 400) throw Rollback{std::move(answer)};
            return answer;
        });
    });
}

http::Response insert_rows(ServiceContext& context, const http::Request& request) {
    return with_table_request(context, request, true, [&](const TableRequest& t) {
        // Parsed without exceptions, so invalid JSON becomes a discarded value that is neither
        // object nor array and gets PGRST102. A lone object is treated as a one-element array, and
        // an empty array passes and inserts nothing.
        auto body = nlohmann::json::parse(request.body, nullptr, false);
        if (body.is_object()) body = nlohmann::json::array({std::move(body)});
        const bool objects = body.is_array() && std::all_of(body.begin(), body.end(), [](const auto& o) {
                                 return o.is_object();
                             });
        if (!objects) return rest::error_response({400, "PGRST102", "Empty or invalid json"});

        const auto now = now_micros();
        std::vector<PreparedRow> rows;
        for (const auto& object : body) {
            auto row = prepare_row(t, object, now);
            if (auto* error = std::get_if<RestError>(&row)) return rest::error_response(*error);
            rows.push_back(std::get<PreparedRow>(std::move(row)));
        }
        return write_transaction(context, [&](db::Connection& c) {
            RowSet written;
            for (const auto& row : rows) {
                // Prepared per row because each object may set a different set of columns.
                auto& s = c.prepare(rest::insert_sql(*t.table, row.columns, t.query.select));
                for (size_t i = 0; i < row.values.size(); ++i) s.bind(static_cast<int>(i) + 1, row.values[i]);
                try {
                    // step yields a row only when the insert returns one; reset readies the
                    // statement before the next object.
                    if (s.step()) {
                        if (written.count++ > 0) written.json += ',';
                        rest::append_row(written.json, t.query.select, s);
                    }
                    s.reset();
                } catch (const db::SqlError& e) {
                    // A constraint failure on any object undoes the objects written before it in
                    // this batch.
                    throw Rollback{rest::error_response(constraint_error(t, row, e))};
                }
            }
            written.json += ']';
            auto answer = write_answer(t, 201, std::move(written));
            if (answer.status >= 400) throw Rollback{std::move(answer)};
            return answer;
        });
    });
}

}  // namespace tolvane::server::routes
