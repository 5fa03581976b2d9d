/*
 * Reads and writes account rows and role rows through prepared statements on the caller's
 * connection. Every account query selects the same nine columns in kColumns order, and read maps
 * them back by position, so the column list, read and the insert bindings must change together.
 * Empty optional times go in as std::monostate, and NULL columns come back as nullopt. Writes that
 * report a result look at the connection's change count after running.
 */
#include "server/src/auth/user_store.h"

#include <cctype>

#include "server/src/util/random_text.h"
#include "server/src/util/time_text.h"

namespace tolvane::server::auth::users {

namespace {

// This order fixes the column positions that read uses and the ?1 to ?9 placeholders of insert.
constexpr const char* kColumns =
    "id, email, password_hash, user_metadata, email_confirmed_at, confirmation_sent_at, "
    "last_sign_in_at, created_at, updated_at";

std::optional<std::int64_t> optional_integer(const db::Statement& s, int column) {
    if (s.is_null(column)) return std::nullopt;
    return s.integer(column);
}

// Columns 4 to 6 may be NULL; created_at and updated_at are read as plain integers.
UserRecord read(const db::Statement& s) {
    return {s.text(0),
            s.text(1),
            s.text(2),
            s.text(3),
            optional_integer(s, 4),
            optional_integer(s, 5),
            optional_integer(s, 6),
            s.integer(7),
            s.integer(8)};
}

// Turns an empty time into the std::monostate alternative of db::Value, the counterpart of
// optional_integer.
db::Value optional_value(const std::optional<std::int64_t>& v) {
    if (v) return *v;
    return std::monostate{};
}

std::optional<UserRecord> find_one(db::Connection& c, const std::string& where,
                                   std::string_view key) {
    // where is pasted into the SQL text, while the key only enters as the bound parameter ?1.
    auto& s = c.prepare(std::string("SELECT ") + kColumns + " FROM users WHERE " + where);
    s.bind(1, key);
    // Only the first matching row is read.
    if (!s.step()) return std::nullopt;
    auto user = read(s);
    s.reset();
    return user;
}

}  // namespace

std::string normalise_email(std::string_view email) {
    while (!email.empty() && std::isspace(static_cast<unsigned char>(email.front()))) email.remove_prefix(1);
    while (!email.empty() && std::isspace(static_cast<unsigned char>(email.back()))) email.remove_suffix(1);
    std::string out(email);
    for (auto& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

std::optional<UserRecord> find_by_email(db::Connection& c, std::string_view email) {
    // The address is used as given here, whereas confirm normalises its address itself.
    return find_one(c, "email = ?1", email);
}

std::optional<UserRecord> find_by_id(db::Connection& c, std::string_view id) {
    return find_one(c, "id = ?1", id);
}

std::vector<UserRecord> list(db::Connection& c) {
    // Returns every account, oldest first.
    auto& s = c.prepare(std::string("SELECT ") + kColumns + " FROM users ORDER BY created_at");
    std::vector<UserRecord> out;
    while (s.step()) out.push_back(read(s));
    return out;
}

void insert(db::Connection& c, const UserRecord& u) {
    c.prepare(std::string("INSERT INTO users (") + kColumns +
              ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)")
        .bind(1, u.id)
        .bind(2, u.email)
        .bind(3, u.password_hash)
        .bind(4, u.user_metadata)
        .bind(5, optional_value(u.email_confirmed_at))
        .bind(6, optional_value(u.confirmation_sent_at))
        .bind(7, optional_value(u.last_sign_in_at))
        .bind(8, u.created_at)
        .bind(9, u.updated_at)
        .run();
}

// The email_confirmed_at IS NULL condition makes this change nothing on a confirmed account, and
// nothing reports whether a row changed.
void renew_unconfirmed(db::Connection& c, const UserRecord& u) {
    c.prepare(
         "UPDATE users SET password_hash = ?2, user_metadata = ?3, confirmation_sent_at = ?4, "
         "updated_at = ?5 WHERE id = ?1 AND email_confirmed_at IS NULL")
        .bind(1, u.id)
        .bind(2, u.password_hash)
        .bind(3, u.user_metadata)
        .bind(4, optional_value(u.confirmation_sent_at))
        .bind(5, u.updated_at)
        .run();
}

void record_sign_in(db::Connection& c, std::string_view id, std::int64_t at) {
    // Both timestamps take the same value at.
    c.prepare("UPDATE users SET last_sign_in_at = ?2, updated_at = ?2 WHERE id = ?1")
        .bind(1, id)
        .bind(2, at)
        .run();
}

bool confirm(db::Connection& c, std::string_view email, std::int64_t at) {
    // coalesce keeps the first confirmation time, so confirming again only moves updated_at; the
    // result is true for any matching account, confirmed before or not.
    c.prepare(
         "UPDATE users SET email_confirmed_at = coalesce(email_confirmed_at, ?2), updated_at = ?2 "
         "WHERE email = ?1")
        .bind(1, normalise_email(email))
        .bind(2, at)
        .run();
    return c.changes() > 0;
}

bool grant_role(db::Connection& c, std::string_view user_id, std::string_view role,
                std::int64_t at) {
    // ON CONFLICT on (user_id, role) makes a repeat grant change nothing, so the change count
    // tells a new grant from a repeat; a fresh random id is drawn on each call.
    c.prepare(
         "INSERT INTO user_roles (id, user_id, role, created_at) VALUES (?1, ?2, ?3, ?4) "
         "ON CONFLICT (user_id, role) DO NOTHING")
        .bind(1, random_uuid())
        .bind(2, user_id)
        .bind(3, role)
        .bind(4, table_timestamp(at))
        .run();
    return c.changes() > 0;
}

bool revoke_role(db::Connection& c, std::string_view user_id, std::string_view role) {
    c.prepare("DELETE FROM user_roles WHERE user_id = ?1 AND role = ?2")
        .bind(1, user_id)
        .bind(2, role)
        .run();
    // False when the user did not hold the role.
    return c.changes() > 0;
}

std::vector<std::string> roles(db::Connection& c, std::string_view user_id) {
    // Sorted by role name so the list has a stable order.
    auto& s = c.prepare("SELECT role FROM user_roles WHERE user_id = ?1 ORDER BY role");
    s.bind(1, user_id);
    std::vector<std::string> out;
    while (s.step()) out.push_back(s.text(0));
    return out;
}

}  // namespace tolvane::server::auth::users
