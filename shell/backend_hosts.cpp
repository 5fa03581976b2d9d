/*
 * Extracts the lowercase host from plain-http addresses and collects those hosts into a list that
 * starts with the two loopback addresses and has no duplicates. Addresses that are https, use
 * another scheme or are malformed contribute nothing.
 */
#include "shell/backend_hosts.h"

#include <algorithm>
#include <cctype>

namespace tolvane {

std::optional<std::string> plain_http_host(std::string_view url) {
    constexpr std::string_view scheme = "http://";
    if (url.size() < scheme.size() ||
        !std::equal(scheme.begin(), scheme.end(), url.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
        return std::nullopt;
    }
    std::string_view rest = url.substr(scheme.size());
    // The authority ends at the first "/", "?" or "#".
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // Everything up to the last "@" is user information and is dropped.
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);

    std::string_view host;
    // A bracketed IPv6 host such as "[::1]:8080" yields "::1". A missing "]" yields nothing.
    if (rest.starts_with('[')) {
        const auto close = rest.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = rest.substr(1, close - 1);
    } else {
        host = rest.substr(0, rest.find(':'));
    }
    if (host.empty()) return std::nullopt;
    std::string lowered(host);
    std::ranges::transform(lowered, lowered.begin(), [](unsigned char c) { return std::tolower(c); });
    return lowered;
}

std::vector<std::string> direct_hosts(std::initializer_list<std::string_view> backend_urls) {
    std::vector<std::string> hosts{"127.0.0.1", "::1"};
    for (auto url : backend_urls) {
        auto host = plain_http_host(url);
        // Each host is added once, in first-seen order, after the loopback addresses.
        if (host && std::ranges::find(hosts, *host) == hosts.end()) hosts.push_back(*host);
    }
    return hosts;
}

}  // namespace tolvane
