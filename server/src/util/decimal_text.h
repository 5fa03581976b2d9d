#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvane::server {

/// A decimal in plain form ("-12.5", "0", "1000"): no exponent, no superfluous zeros, or
/// nullopt when `text` is not a number. Accepts the JSON number spellings (sign, fraction,
/// exponent) within a bounded size.
std::optional<std::string> canonical_decimal(std::string_view text);

}  // namespace tolvane::server
