/*
 * Turns a JSON-style number text into a plain decimal string. It joins all the digits, moves the
 * decimal point by the exponent, pads with zeros and trims leading and trailing zeros. Input
 * length and exponent size are bounded so the expanded result stays small.
 */
#include "server/src/util/decimal_text.h"

#include <algorithm>

namespace tolvane::server {

namespace {

// Bounds on what a decimal may expand to, so "1e999999999" cannot eat memory.
constexpr int kMaxExponent = 1000;
constexpr std::size_t kMaxDecimalText = 200;

bool all_digits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<std::string> canonical_decimal(std::string_view s) {
    if (s.empty() || s.size() > kMaxDecimalText) return std::nullopt;
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int exponent = 0;
    if (const auto e = s.find_first_of("eE"); e != std::string_view::npos) {
        auto exp_text = s.substr(e + 1);
        const bool exp_negative = !exp_text.empty() && exp_text[0] == '-';
        if (!exp_text.empty() && (exp_text[0] == '-' || exp_text[0] == '+'))
            exp_text.remove_prefix(1);
        if (exp_text.empty() || exp_text.size() > 4 || !all_digits(exp_text)) return std::nullopt;
        // The exponent has four digits at most, so stoi cannot overflow; its sign was read before
        // being stripped.
        exponent = std::stoi(std::string(exp_text)) * (exp_negative ? -1 : 1);
        if (exponent > kMaxExponent || exponent < -kMaxExponent) return std::nullopt;
        s = s.substr(0, e);
    }
    const auto dot = s.find('.');
    const auto whole = s.substr(0, dot);
    const auto fraction = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
    if ((whole.empty() && fraction.empty()) || !all_digits(whole) || !all_digits(fraction)) {
        return std::nullopt;
    }
    // All digits with the decimal point `point` places from the left.
    std::string digits = std::string(whole) + std::string(fraction);
    // Example "-1.2500e2": digits "12500", point 1+2=3, so the parts are "125" and "00", giving
    // "-125". For "5e-3" the point is -2, the digits are padded to "005", and the result is
    // "0.005".
    long point = static_cast<long>(whole.size()) + exponent;
    if (point < 0) {
        digits.insert(0, static_cast<size_t>(-point), '0');
        point = 0;
    }
    if (point > static_cast<long>(digits.size()))
        digits.append(static_cast<size_t>(point) - digits.size(), '0');
    std::string int_part = digits.substr(0, static_cast<size_t>(point));
    std::string frac_part = digits.substr(static_cast<size_t>(point));
    // When a part is all zeros the search finds nothing: the int part is then erased whole, and on
    // the next line npos+1 wraps to 0, so the fraction is erased whole too.
    int_part.erase(0, std::min(int_part.find_first_not_of('0'), int_part.size()));
    frac_part.erase(frac_part.find_last_not_of('0') + 1);
    if (int_part.empty()) int_part = "0";
    std::string out = frac_part.empty() ? int_part : int_part + "." + frac_part;
    // A value that trims to zero, such as "-0.00", loses its sign.
    if (negative && out != "0") out.insert(0, "-");
    return out;
}

}  // namespace tolvane::server
