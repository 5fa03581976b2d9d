#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

/// The host of a plain-http address ("http://127.0.0.1:54321/x" → "127.0.0.1",
/// "http://[::1]:8080" → "::1"); nothing for https, other schemes or a malformed address.
std::optional<std::string> plain_http_host(std::string_view url);

/// The exact hosts the web engine must reach directly rather than through the loopback
/// server of the application origin: the loopback addresses and the plain-http backends.
std::vector<std::string> direct_hosts(std::initializer_list<std::string_view> backend_urls);

}  // namespace tolvane
