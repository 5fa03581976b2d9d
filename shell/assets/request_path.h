#pragma once

#include <string>
#include <string_view>

namespace tolvane {

/// The path of a request target, as the resource handler resolves it: everything from the first
/// "?" or "#" dropped, one trailing "/" dropped, percent-decoded as UTF-8 (invalid byte sequences
/// become U+FFFD), then "index.html" when empty, otherwise without one leading "/".
/// `target` is the origin-form target of the request, e.g. "/assets/app.js?v=1#top".
[[nodiscard]] std::string request_path(std::string_view target);

/// The store key for a path from `request_path()`: "/" followed by its components joined with
/// "/", where both "/" and "\" separate components. "." and ".." are kept as they are; keys are
/// only ever compared against the store's table, so they cannot reach anything outside it.
[[nodiscard]] std::string store_key(std::string_view path);

/// `bytes` with every "%XY" (two hex digits) replaced by its byte; any other "%" stays as it is.
[[nodiscard]] std::string percent_decode(std::string_view bytes);

/// `bytes` as valid UTF-8: each maximal invalid subsequence becomes one U+FFFD.
[[nodiscard]] std::string utf8_lossy(std::string_view bytes);

}  // namespace tolvane
