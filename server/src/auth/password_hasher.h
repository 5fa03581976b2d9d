#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolvane::server::auth {

/// Cost of the argon2id password hash. The defaults are libsodium's "interactive" level;
/// tests lower them through the serve options to keep their run time small.
struct HashCost {
    std::uint64_t ops;
    std::size_t memory_bytes;
    static HashCost standard();
};

/// Argon2id password hashing (libsodium). Thread-safe.
class PasswordHasher {
public:
    explicit PasswordHasher(HashCost cost) : cost_(cost) {}

    /// The encoded hash (algorithm, cost and salt included). Throws std::bad_alloc when the
    /// memory for the hash cannot be had.
    [[nodiscard]] std::string hash(std::string_view password) const;
    /// True when `password` matches `encoded`, whatever cost `encoded` was made with.
    [[nodiscard]] static bool verify(std::string_view encoded, std::string_view password);

private:
    HashCost cost_;
};

}  // namespace tolvane::server::auth
