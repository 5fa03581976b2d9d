/*
 * Applies the length rules for new passwords: over 72 bytes is a plain validation failure (400),
 * and under the minimum is a weak_password refusal (422) whose extra body reuses the reasons from
 * weakness.
 */
#include "server/src/auth/password_policy.h"

#include <algorithm>
#include <string>

namespace tolvane::server::auth {

std::optional<nlohmann::json> weakness(std::string_view password, std::size_t min_length) {
    // A setting below the floor is raised: min_length 4 still demands 6 bytes, while min_length 10
    // demands 10.
    const auto minimum = std::max(min_length, kFloorPasswordBytes);
    if (password.size() >= minimum) return std::nullopt;
    return nlohmann::json{
        {"message", "Password should be at least " + std::to_string(minimum) + " characters."},
        {"reasons", {"length"}}};
}

std::optional<AuthError> check_new_password(std::string_view password, std::size_t min_length) {
    // Length counts bytes, so a multibyte character counts more than once toward the 72.
    if (password.size() > kMaxPasswordBytes) {
        return AuthError{400, "validation_failed",
                         "Password cannot be longer than " + std::to_string(kMaxPasswordBytes) +
                             " characters"};
    }
    if (auto weak = weakness(password, min_length)) {
        return AuthError{422, "weak_password", (*weak)["message"].get<std::string>(),
                         {{"weak_password", {{"reasons", (*weak)["reasons"]}}}}};
    }
    return std::nullopt;
}

}  // namespace tolvane::server::auth
