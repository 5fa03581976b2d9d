/*
 * Converts between decimal amount text and integer counts of a currency's smallest unit without
 * floating point. parse_amount normalises the text with canonical_decimal, splits the whole and
 * fractional digits, pads the fraction to the currency's decimals and reads all the digits as one
 * integer with an overflow check. format_amount reverses this by inserting the point and trimming
 * trailing zeros. units_text and units_from_text write and read the stored integer form.
 */
#include "server/src/chain/amount.h"

#include <algorithm>

#include "server/src/util/decimal_text.h"

namespace tolvane::server::chain {

namespace {

// All 128 bits set, the largest Units value.
constexpr Units kMaxUnits = ~Units{0};

// Refuses empty text and anything but ASCII digits, but allows leading zeros. The test value >
// (max - digit) / 10 stops before value * 10 + digit could wrap, so an oversized number gives
// nullopt instead of a wrong value.
std::optional<Units> digits_value(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    Units value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<Units>(c - '0');
        if (value > (kMaxUnits - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

std::variant<Units, AmountFault> parse_amount(std::string_view text, int decimals) {
    const auto plain = canonical_decimal(text);
    if (!plain) return AmountFault::not_a_number;
    if (plain->starts_with('-') || *plain == "0") return AmountFault::not_positive;
    const auto dot = plain->find('.');
    const std::string whole = plain->substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : plain->substr(dot + 1);
    // More places than the currency has are refused, not rounded.
    if (fraction.size() > static_cast<std::size_t>(decimals)) return AmountFault::too_many_decimals;
    // With 8 decimals, "1.5" gives whole "1" and fraction "50000000", so the joined digits read as
    // 150000000.
    fraction.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
    const auto units = digits_value(whole + fraction);
    if (!units) return AmountFault::too_large;
    return *units;
}

std::string format_amount(Units units, int decimals) {
    std::string digits = units_text(units);
    const auto places = static_cast<std::size_t>(decimals);
    // Left-pads so that at least one whole digit remains: 5 units with 8 decimals becomes
    // "000000005", which splits into "0" and "00000005" and formats as "0.00000005".
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - places);
    std::string fraction = digits.substr(digits.size() - places);
    // For an all-zero fraction find_last_not_of returns npos, and npos + 1 wraps to 0, so the
    // whole fraction is erased and 100000000 with 8 decimals formats as "1".
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return fraction.empty() ? whole : whole + "." + fraction;
}

std::string units_text(Units units) {
    std::string out;
    // do-while so that zero still yields "0".
    do {
        out += static_cast<char>('0' + static_cast<int>(units % 10));
        units /= 10;
    } while (units != 0);
    std::reverse(out.begin(), out.end());
    return out;
}

std::optional<Units> units_from_text(std::string_view text) { return digits_value(text); }

}  // namespace tolvane::server::chain
