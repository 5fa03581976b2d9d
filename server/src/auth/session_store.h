#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "server/src/db/connection.h"

namespace tolvane::server::auth {

/// A signed-in session and the refresh token the client holds for it now.
struct SessionGrant {
    std::string session_id;
    std::string user_id;
    std::string refresh_token;
    std::int64_t signed_in_at;  // seconds, for the token's `amr`
};

enum class RefreshFault { not_found, already_used };

/// Sessions and their single-use refresh tokens. Tokens are stored as digests only.
/// Functions take the connection so the caller controls the transaction.
namespace sessions {

/// Length of a refresh token: lowercase letters and digits.
inline constexpr std::size_t kRefreshTokenLength = 12;

SessionGrant start(db::Connection& c, std::string_view user_id, std::int64_t now_micros);

/// Exchanges a refresh token. An unused token is revoked and replaced by a new one. A used
/// token presented again within `reuse_micros` of its use yields the session's current
/// token (a client that lost the answer may retry); any other reuse ends the whole session
/// and yields already_used. Must run inside a write transaction.
std::variant<SessionGrant, RefreshFault> refresh(db::Connection& c, std::string_view token,
                                                 std::int64_t now_micros,
                                                 std::int64_t reuse_micros);

bool exists(db::Connection& c, std::string_view session_id);
void end(db::Connection& c, std::string_view session_id);
void end_all(db::Connection& c, std::string_view user_id);
void end_others(db::Connection& c, std::string_view user_id, std::string_view keep_session_id);

}  // namespace sessions
}  // namespace tolvane::server::auth
