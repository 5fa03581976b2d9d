#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace tolvane::server::db {

/// A value bound to or read from a statement.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

/// A failed SQLite call; `code` is the extended result code (e.g. SQLITE_CONSTRAINT_UNIQUE).
struct SqlError {
    int code;
    std::string message;
};

/// One prepared statement. Values are always bound, never spliced into the SQL text.
/// Not copyable; belongs to the connection that prepared it and to one thread at a time.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const Value& value);
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, std::int64_t number);
    Statement& bind_blob(int index, std::string_view bytes);

    /// Advances to the next row: true when a row is ready, false when done.
    /// Throws SqlError on failure (constraint violations included).
    bool step();
    /// Runs the statement to its end, ignoring rows.
    void run();
    /// Clears bindings and rewinds so the statement can be used again.
    void reset();

    [[nodiscard]] int column_count() const;
    [[nodiscard]] bool is_null(int column) const;
    [[nodiscard]] std::string text(int column) const;
    [[nodiscard]] std::optional<std::string> optional_text(int column) const;
    [[nodiscard]] std::int64_t integer(int column) const;
    [[nodiscard]] std::string blob(int column) const;
    [[nodiscard]] Value value(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace tolvane::server::db
