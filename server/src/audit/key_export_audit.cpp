/*
 * Keeps the key_export_audit table. `record` inserts one event with a table timestamp and cuts
 * caller-supplied id text to 64 characters. `list` reads every row in insertion-id order and
 * attaches the caller's e-mail through a left join on users.
 */
#include "server/src/audit/key_export_audit.h"

#include "server/src/util/time_text.h"

namespace tolvane::server::audit {

namespace {

// Requested ids are caller text; a bound keeps one request from bloating the table.
constexpr std::size_t kMaxIdText = 64;

db::Value optional_value(const std::optional<std::string>& text) {
    // An absent id becomes SQL NULL. A present one is cut to its first 64 characters, so a
    // 100-character id is stored as 64.
    return text ? db::Value(text->substr(0, kMaxIdText)) : db::Value();
}

}  // namespace

void record(db::Connection& c, const KeyExportEvent& event, std::int64_t now_micros) {
    c.prepare(
         "INSERT INTO key_export_audit (created_at, function, caller_id, caller_is_admin, "
         "wallet_id, "
         "named_owner_id, outcome) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
        .bind(1, table_timestamp(now_micros))
        .bind(2, event.function)
        .bind(3, optional_value(event.caller_id))
        .bind(4, std::int64_t{event.caller_is_admin ? 1 : 0})
        .bind(5, event.wallet_id.substr(0, kMaxIdText))
        .bind(6, optional_value(event.named_owner_id))
        .bind(7, event.outcome)
        .run();
}

std::vector<KeyExportRow> list(db::Connection& c) {
    // The LEFT JOIN keeps events whose caller is null or no longer exists; their e-mail comes back
    // null.
    auto& s = c.prepare(
        "SELECT a.created_at, u.email, a.function, a.caller_id, a.caller_is_admin, a.wallet_id, "
        "a.named_owner_id, a.outcome FROM key_export_audit a LEFT JOIN users u ON u.id = "
        "a.caller_id "
        "ORDER BY a.id");
    std::vector<KeyExportRow> rows;
    while (s.step()) {
        // The column indexes follow the SELECT order, with columns 2 to 7 filling the event.
        rows.push_back({s.text(0),
                        s.optional_text(1),
                        {s.text(2), s.optional_text(3), s.integer(4) != 0, s.text(5),
                         s.optional_text(6), s.text(7)}});
    }
    return rows;
}

}  // namespace tolvane::server::audit
