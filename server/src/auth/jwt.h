#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace tolvane::server::auth {

/// Why a token was refused.
enum class JwtFault { malformed, bad_signature, expired };

/// HS256 signing and checking with the service's secret. Thread-safe (no state but the secret).
class Jwt {
public:
    explicit Jwt(std::string secret) : secret_(std::move(secret)) {}

    /// A compact HS256 token whose payload is `claims`.
    [[nodiscard]] std::string sign(const nlohmann::json& claims) const;
    /// The claims of a well-formed token with a valid HS256 signature whose `exp`, when
    /// present, lies in the future; otherwise the fault. Any other algorithm is refused.
    [[nodiscard]] std::variant<nlohmann::json, JwtFault> verify(std::string_view token) const;

private:
    std::string secret_;
};

}  // namespace tolvane::server::auth
