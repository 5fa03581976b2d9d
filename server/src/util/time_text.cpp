/*
 * Converts between microseconds since the Unix epoch and ISO-8601 UTC text. Both writers share one
 * formatter that always prints six fraction digits and differ only in the zone suffix, so for
 * four-digit years the text has a fixed width. The parser also accepts a space for the T, a
 * shorter fraction or none, and an empty suffix.
 */
#include "server/src/util/time_text.h"

#include <chrono>
#include <cstdio>

namespace tolvane::server {

namespace {

// Splits the instant into a calendar day and the time since that midnight. floor, unlike
// truncation, keeps the time of day non-negative for instants before 1970. Example: 1'500'000
// gives 1970-01-01T00:00:01.500000 followed by the zone.
std::string format(std::int64_t micros, const char* zone) {
    using namespace std::chrono;
    const sys_time<microseconds> t{microseconds{micros}};
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss hms{t - day};
    char out[48];
    std::snprintf(out, sizeof out, "%04d-%02u-%02uT%02ld:%02ld:%02ld.%06ld%s",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<long>(hms.hours().count()),
                  static_cast<long>(hms.minutes().count()),
                  static_cast<long>(hms.seconds().count()),
                  static_cast<long>(hms.subseconds().count()), zone);
    return out;
}

// Reads exactly n decimal digits starting at position at into out, and refuses when the text is
// too short or any byte is not a digit. The bounds test comes first, so no byte past the end is
// ever read.
bool digits(std::string_view s, size_t at, size_t n, int& out) {
    if (at + n > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

}  // namespace

std::int64_t now_micros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t now_seconds() { return now_micros() / 1'000'000; }

std::string auth_timestamp(std::int64_t micros) { return format(micros, "Z"); }

std::string table_timestamp(std::int64_t micros) { return format(micros, "+00:00"); }

std::optional<std::int64_t> parse_timestamp(std::string_view s) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    // The first digits call checks its own bounds, and the length test right after it ensures
    // every fixed index up to 18 exists before it is read.
    if (!digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !digits(s, 5, 2, mo) ||
        s[7] != '-' || !digits(s, 8, 2, d) || (s[10] != 'T' && s[10] != ' ') ||
        !digits(s, 11, 2, h) || s[13] != ':' || !digits(s, 14, 2, mi) || s[16] != ':' ||
        !digits(s, 17, 2, sec)) {
        return std::nullopt;
    }
    size_t at = 19;
    std::int64_t fraction = 0;
    if (at < s.size() && s[at] == '.') {
        ++at;
        int places = 0;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
            if (++places > 6) return std::nullopt;
            fraction = fraction * 10 + (s[at++] - '0');
        }
        if (places == 0) return std::nullopt;
        // Scales a short fraction to microseconds: ".5" reads 5 in one place, then five
        // multiplications give 500000.
        for (; places < 6; ++places) fraction *= 10;
    }
    const auto zone = s.substr(at);
    if (zone != "Z" && zone != "+00:00" && zone != "+00" && !zone.empty()) return std::nullopt;

    using namespace std::chrono;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)},
                             day{static_cast<unsigned>(d)}};
    // year_month_day::ok rejects dates such as February 30, and a seconds value of 60 is refused
    // as well.
    if (!ymd.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    const auto t = sys_days{ymd} + hours{h} + minutes{mi} + seconds{sec};
    return duration_cast<microseconds>(t.time_since_epoch()).count() + fraction;
}

}  // namespace tolvane::server
