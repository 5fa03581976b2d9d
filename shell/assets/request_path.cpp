/*
 * Turns a raw request target into a store key in steps that the resource handler runs in order.
 * request_path drops the query, fragment and one trailing slash. percent_decode turns %XY escapes
 * into bytes, and utf8_lossy makes the result valid UTF-8. store_key prefixes "/" and turns
 * backslashes into slashes. Decoding runs before the UTF-8 pass, so escaped invalid bytes are
 * replaced too.
 */
#include "shell/assets/request_path.h"

#include <cstdint>
#include <optional>

namespace tolvane {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::optional<int> hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Length of the valid UTF-8 sequence starting at `i`, or of the maximal prefix of one that is
// still valid when the sequence breaks off (the part that one replacement character stands for).
struct Utf8Step {
    std::size_t length;
    bool valid;
};

// Requires i < s.size(). A bad lead byte takes one byte. A sequence broken by a bad or missing
// continuation returns only the k bytes before the break, so the breaking byte is read again as a
// new lead. Example: bytes 0xE2 0x82 at the end give {2, false}, one U+FFFD for both.
Utf8Step utf8_step(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80) return {1, true};

    std::size_t need = 0;
    std::uint8_t lower = 0x80;
    std::uint8_t upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0) lower = 0xA0;  // overlong
        if (lead == 0xED) upper = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0) lower = 0x90;  // overlong
        if (lead == 0xF4) upper = 0x8F;  // above U+10FFFF
    } else {
        return {1, false};
    }
    // Only the first continuation byte has a narrowed range.
    for (std::size_t k = 1; k <= need; ++k) {
        if (i + k >= s.size()) return {k, false};
        const std::uint8_t c = byte(i + k);
        const bool ok = k == 1 ? (c >= lower && c <= upper) : (c >= 0x80 && c <= 0xBF);
        if (!ok) return {k, false};
    }
    return {need + 1, true};
}

}  // namespace

// Single pass: "%2541" becomes "%41", not "A". "%4" at the end and "%zz" stay literal. Decoded
// bytes may be invalid UTF-8; utf8_lossy handles them later.
std::string percent_decode(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '%' && i + 2 < bytes.size()) {
            const auto hi = hex_value(bytes[i + 1]);
            const auto lo = hex_value(bytes[i + 2]);
            if (hi && lo) {
                out.push_back(static_cast<char>(*hi * 16 + *lo));
                i += 2;
                continue;
            }
        }
        out.push_back(bytes[i]);
    }
    return out;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Step step = utf8_step(bytes, i);
        if (step.valid) {
            out.append(bytes.substr(i, step.length));
        } else {
            out.append(kReplacement);
        }
        i += step.length;
    }
    return out;
}

// Examples: "/assets/app.js?v=1#top" gives "assets/app.js", both "/" and "" give "index.html", and
// "/guide/" gives "guide".
std::string request_path(std::string_view target) {
    std::string_view raw = target.substr(0, target.find_first_of("?#"));
    if (raw.ends_with('/')) {
        raw.remove_suffix(1);
    }
    std::string path = utf8_lossy(percent_decode(raw));
    if (path.empty()) {
        return "index.html";
    }
    if (path.front() == '/') {
        path.erase(0, 1);
    }
    return path;
}

// "." and ".." are kept; "guide\index.html" gives "/guide/index.html".
std::string store_key(std::string_view path) {
    std::string key = "/";
    key.reserve(path.size() + 1);
    for (const char c : path) {
        key.push_back(c == '\\' ? '/' : c);
    }
    return key;
}

}  // namespace tolvane
