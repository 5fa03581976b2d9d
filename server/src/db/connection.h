#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/src/db/statement.h"

namespace tolvane::server::db {

/// One SQLite connection with a cache of prepared statements.
/// Used by one thread at a time (the pool hands it out); not copyable.
class Connection {
public:
    /// Opens (creating if needed) the database file in WAL mode with foreign keys on.
    /// Throws SqlError when the file cannot be opened.
    explicit Connection(const std::filesystem::path& file);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// A prepared statement for `sql`, reset and ready to bind. Cached by SQL text; the
    /// reference stays valid until the next call of `prepare` with a new text.
    Statement& prepare(std::string_view sql);
    /// Runs one or more statements without parameters (schema changes, pragmas).
    void execute(const std::string& sql);
    [[nodiscard]] int changes() const;
    /// Rewinds every statement handed out since the last call, so none keeps a read
    /// snapshot open while the connection waits in the pool.
    void release();

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
    std::vector<Statement*> handed_out_;
};

/// Runs `body` inside BEGIN IMMEDIATE … COMMIT; rolls back when it throws, and rethrows.
template <typename Body>
auto in_transaction(Connection& c, Body&& body) {
    c.execute("BEGIN IMMEDIATE");
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            c.execute("COMMIT");
        } else {
            auto result = body();
            c.execute("COMMIT");
            return result;
        }
    } catch (...) {
        c.execute("ROLLBACK");
        throw;
    }
}

/// Runs `body` inside a read transaction, so everything it reads comes from one snapshot.
template <typename Body>
auto in_read_transaction(Connection& c, Body&& body) {
    c.execute("BEGIN DEFERRED");
    try {
        auto result = body();
        c.execute("COMMIT");
        return result;
    } catch (...) {
        c.execute("ROLLBACK");
        throw;
    }
}

}  // namespace tolvane::server::db
