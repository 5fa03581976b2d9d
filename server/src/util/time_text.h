#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::server {

/// Microseconds since 1970-01-01 UTC, from the system clock.
std::int64_t now_micros();
/// Seconds since 1970-01-01 UTC.
std::int64_t now_seconds();

/// "2024-01-15T10:30:00.123456Z" — the form the auth answers use.
std::string auth_timestamp(std::int64_t micros);
/// "2024-01-15T10:30:00.123456+00:00" — the form table rows use; sorts in time order.
std::string table_timestamp(std::int64_t micros);
/// Reads an ISO-8601 UTC time ("T" or space, optional fraction up to 6 digits, "Z" or
/// "+00:00"/"+00"); nullopt for anything else.
std::optional<std::int64_t> parse_timestamp(std::string_view text);

}  // namespace tolvane::server
