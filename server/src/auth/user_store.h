#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/src/db/connection.h"

namespace tolvane::server::auth {

/// One account as stored; times are microseconds since 1970 UTC.
struct UserRecord {
    std::string id;
    std::string email;
    std::string password_hash;
    std::string user_metadata = "{}";  // JSON object text
    std::optional<std::int64_t> email_confirmed_at;
    std::optional<std::int64_t> confirmation_sent_at;
    std::optional<std::int64_t> last_sign_in_at;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;
};

/// The accounts table. Every function works on the connection it is given (so callers can
/// group calls in one transaction); SqlError escapes on database failures.
namespace users {

std::optional<UserRecord> find_by_email(db::Connection& c, std::string_view email);
std::optional<UserRecord> find_by_id(db::Connection& c, std::string_view id);
std::vector<UserRecord> list(db::Connection& c);
void insert(db::Connection& c, const UserRecord& user);
/// Replaces password, metadata and confirmation_sent_at of an unconfirmed account.
void renew_unconfirmed(db::Connection& c, const UserRecord& user);
void record_sign_in(db::Connection& c, std::string_view id, std::int64_t at);
/// Confirms the account's e-mail; false when there is no such account.
bool confirm(db::Connection& c, std::string_view email, std::int64_t at);

/// The role that makes an account an administrator.
inline constexpr std::string_view kAdminRole = "admin";

/// Adds or removes a role row; false when nothing changed.
bool grant_role(db::Connection& c, std::string_view user_id, std::string_view role, std::int64_t at);
bool revoke_role(db::Connection& c, std::string_view user_id, std::string_view role);
std::vector<std::string> roles(db::Connection& c, std::string_view user_id);

/// E-mail addresses are compared in lowercase without surrounding space.
std::string normalise_email(std::string_view email);

}  // namespace users
}  // namespace tolvane::server::auth
