#include "server/src/rest/column_value.h"

#include <algorithm>
#include <cctype>

#include "server/src/util/random_text.h"
#include "server/src/util/time_text.h"

namespace tolvane::server::rest {

namespace {

// Bounds on what a decimal may expand to, so "1e999999999" cannot eat memory.
constexpr int kMaxExponent = 1000;
constexpr std::size_t kMaxDecimalText = 200;

RestError invalid_input(const char* type, std::string_view text) {
    return {400, "22P02",
            std::string("invalid input syntax for type ") + type + ": \"" + std::string(text) + "\""};
}

bool all_digits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string lowercase(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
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
        if (!exp_text.empty() && (exp_text[0] == '-' || exp_text[0] == '+')) exp_text.remove_prefix(1);
        if (exp_text.empty() || exp_text.size() > 4 || !all_digits(exp_text)) return std::nullopt;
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
    long point = static_cast<long>(whole.size()) + exponent;
    if (point < 0) {
        digits.insert(0, static_cast<size_t>(-point), '0');
        point = 0;
    }
    if (point > static_cast<long>(digits.size())) digits.append(static_cast<size_t>(point) - digits.size(), '0');
    std::string int_part = digits.substr(0, static_cast<size_t>(point));
    std::string frac_part = digits.substr(static_cast<size_t>(point));
    int_part.erase(0, std::min(int_part.find_first_not_of('0'), int_part.size()));
    frac_part.erase(frac_part.find_last_not_of('0') + 1);
    if (int_part.empty()) int_part = "0";
    std::string out = frac_part.empty() ? int_part : int_part + "." + frac_part;
    if (negative && out != "0") out.insert(0, "-");
    return out;
}

std::variant<db::Value, RestError> value_from_text(const Column& column, std::string_view text) {
    switch (column.type) {
        case ColumnType::uuid:
            if (!is_uuid(text)) return invalid_input("uuid", text);
            return lowercase(text);
        case ColumnType::numeric:
            if (auto decimal = canonical_decimal(text)) return *decimal;
            return invalid_input("numeric", text);
        case ColumnType::timestamp:
            if (auto at = parse_timestamp(text)) return table_timestamp(*at);
            return RestError{400, "22007",
                             "invalid input syntax for type timestamp with time zone: \"" +
                                 std::string(text) + "\""};
        case ColumnType::text: break;
    }
    return std::string(text);
}

std::variant<db::Value, RestError> value_from_json(const Table& table, const Column& column,
                                                   const nlohmann::json& value) {
    if (value.is_null()) return std::monostate{};
    // Numbers reach a numeric column in their JSON spelling; anything else is read as text,
    // the way the database casts a JSON field into a column.
    const auto text = value.is_string() ? value.get<std::string>() : value.dump();
    auto converted = value_from_text(column, text);
    if (std::holds_alternative<RestError>(converted) || column.allowed.empty()) return converted;
    if (std::find(column.allowed.begin(), column.allowed.end(), text) == column.allowed.end()) {
        return RestError{400, "23514",
                         "new row for relation \"" + std::string(table.name) +
                             "\" violates check constraint \"" + std::string(table.name) + "_" +
                             std::string(column.name) + "_check\""};
    }
    return converted;
}

}  // namespace tolvane::server::rest
