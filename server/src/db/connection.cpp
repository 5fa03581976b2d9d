#include "server/src/db/connection.h"

#include <sqlite3.h>

namespace tolvane::server::db {

namespace {
// Distinct SQL texts are few (schema-derived); the bound keeps a pathological mix of
// column lists from growing the cache without end.
constexpr size_t kMaxCachedStatements = 256;
constexpr int kBusyTimeoutMs = 5000;
}  // namespace

Connection::Connection(const std::filesystem::path& file) {
    const int rc = sqlite3_open_v2(file.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        SqlError error{rc, db_ != nullptr ? sqlite3_errmsg(db_) : "cannot open database"};
        sqlite3_close(db_);
        throw error;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // WAL keeps readers off writers' backs; FULL syncs every commit so an acknowledged
    // write survives a power cut as well as a killed process.
    execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
}

Connection::~Connection() {
    cache_.clear();
    sqlite3_close(db_);
}

Statement& Connection::prepare(std::string_view sql) {
    auto it = cache_.find(std::string(sql));
    if (it == cache_.end()) {
        it = cache_.emplace(std::string(sql), std::make_unique<Statement>(db_, sql)).first;
    }
    it->second->reset();
    handed_out_.push_back(it->second.get());
    return *it->second;
}

void Connection::execute(const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        SqlError error{sqlite3_extended_errcode(db_), message != nullptr ? message : "error"};
        sqlite3_free(message);
        throw error;
    }
}

int Connection::changes() const { return sqlite3_changes(db_); }

}  // namespace tolvane::server::db

namespace tolvane::server::db {

void Connection::release() {
    for (auto* s : handed_out_) s->reset();
    handed_out_.clear();
    // Trimmed only here, when no caller holds a statement reference.
    if (cache_.size() > kMaxCachedStatements) cache_.clear();
}

}  // namespace tolvane::server::db
