#pragma once

#include <optional>
#include <string_view>

#include "server/src/auth/auth_error.h"

namespace tolvane::server::auth {

/// Longest password accepted, in bytes.
inline constexpr std::size_t kMaxPasswordBytes = 72;
/// No setting may lower the minimum below this.
inline constexpr std::size_t kFloorPasswordBytes = 6;

/// The refusal for a password that may not be set (too long, or weak), or nullopt.
std::optional<AuthError> check_new_password(std::string_view password, std::size_t min_length);
/// The `weak_password` object for a password that signs in but no longer meets the rules.
std::optional<nlohmann::json> weakness(std::string_view password, std::size_t min_length);

}  // namespace tolvane::server::auth
