#pragma once

#include <string>
#include <string_view>

namespace tolvane::server {

/// A random (version 4) UUID in lowercase text form.
std::string random_uuid();
/// `length` characters drawn uniformly from lowercase letters and digits.
std::string random_token(size_t length);
/// True for the 36-character hyphenated UUID form, either letter case.
bool is_uuid(std::string_view text);
/// SHA-256 of `text`, as lowercase hex.
std::string sha256_hex(std::string_view text);

}  // namespace tolvane::server
