/*
 * Wraps one SQLite prepared statement and turns failed prepare, bind and step calls into a thrown
 * SqlError. A caller binds parameters by SQLite's 1-based index, then calls step until it returns
 * false (or run), and reads columns only while step has just returned true. After that it calls
 * reset, which rewinds the statement and clears its bindings so it can be used again.
 */
#include "server/src/db/statement.h"

#include <sqlite3.h>

namespace tolvane::server::db {

namespace {

[[noreturn]] void fail(sqlite3* db, int rc) {
    // The extended code gives the specific reason, such as a unique constraint; the plain rc is
    // used only when the connection reports no extended code.
    throw SqlError{sqlite3_extended_errcode(db) != 0 ? sqlite3_extended_errcode(db) : rc,
                   sqlite3_errmsg(db)};
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    if (rc != SQLITE_OK) fail(db, rc);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int index, const Value& value) {
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(value)) {
        rc = sqlite3_bind_null(stmt_, index);
    } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
        rc = sqlite3_bind_int64(stmt_, index, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(stmt_, index, *d);
    } else {
        // By elimination, the only alternative left in the variant is the string.
        const auto& s = std::get<std::string>(value);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may be destroyed
        // right after bind returns.
        rc = sqlite3_bind_text(stmt_, index, s.data(), static_cast<int>(s.size()),
                               SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) fail(db_, rc);
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    const int rc = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                     SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail(db_, rc);
    return *this;
}

Statement& Statement::bind(int index, std::int64_t number) {
    const int rc = sqlite3_bind_int64(stmt_, index, number);
    if (rc != SQLITE_OK) fail(db_, rc);
    return *this;
}

Statement& Statement::bind_blob(int index, std::string_view bytes) {
    const int rc = sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()),
                                     SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail(db_, rc);
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The code and message are captured before the reset, so the thrown error reports this step's
    // failure.
    const int code = sqlite3_extended_errcode(db_);
    std::string message = sqlite3_errmsg(db_);
    // Rewinding here leaves the statement usable for another run after the caller catches the
    // error.
    sqlite3_reset(stmt_);
    throw SqlError{code, std::move(message)};
}

void Statement::run() {
    // Rows are discarded; only a failure, thrown by step, stops the loop early.
    while (step()) {
    }
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset alone keeps earlier bindings; clearing them sets every parameter back to NULL.
    sqlite3_clear_bindings(stmt_);
}

int Statement::column_count() const { return sqlite3_column_count(stmt_); }

bool Statement::is_null(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::string Statement::text(int column) const {
    const auto* p = sqlite3_column_text(stmt_, column);
    // A NULL column comes back as an empty string, so use optional_text when NULL and "" must be
    // told apart.
    if (p == nullptr) return {};
    // The length is read after the text pointer, as SQLite requires, so any embedded zero bytes
    // are kept.
    return {reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(stmt_, column))};
}

std::string Statement::blob(int column) const {
    const auto* p = sqlite3_column_blob(stmt_, column);
    // A zero-length blob also gives a null pointer, and both cases read as empty.
    if (p == nullptr) return {};
    return {static_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(stmt_, column))};
}

std::optional<std::string> Statement::optional_text(int column) const {
    if (is_null(column)) return std::nullopt;
    return text(column);
}

// A NULL column reads as 0.
std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

Value Statement::value(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_NULL: return std::monostate{};
        case SQLITE_INTEGER: return integer(column);
        case SQLITE_FLOAT: return sqlite3_column_double(stmt_, column);
        // TEXT and BLOB both land here; a blob comes back as its raw bytes in the string.
        default: return text(column);
    }
}

}  // namespace tolvane::server::db
