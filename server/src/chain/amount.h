#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tolvane::server::chain {

/// An amount in a currency's smallest unit (satoshi, wei). 128 bits hold any ether amount
/// with its 18 decimals exactly; no amount ever passes through binary floating point.
__extension__ using Units = unsigned __int128;

/// Why a decimal text is not an amount of a currency.
enum class AmountFault { not_a_number, not_positive, too_many_decimals, too_large };

/// Reads a decimal (JSON number spellings, exponent included) as a positive amount with at
/// most `decimals` places.
std::variant<Units, AmountFault> parse_amount(std::string_view text, int decimals);

/// The amount as plain decimal text with `decimals` places at most: "1.5", "0", "0.00001".
std::string format_amount(Units units, int decimals);

/// Base units as decimal integer text (the stored form), and back; nullopt for anything
/// that is not such a text or does not fit.
std::string units_text(Units units);
std::optional<Units> units_from_text(std::string_view text);

}  // namespace tolvane::server::chain
