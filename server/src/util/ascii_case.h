#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace tolvane::server {

/// `text` with ASCII letters in lowercase (header names, UUIDs, addresses).
inline std::string ascii_lowercase(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace tolvane::server
