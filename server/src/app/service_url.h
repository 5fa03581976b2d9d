#pragma once

#include <string>

namespace tolvane::server {

/// The address clients use for a service listening on loopback at `port`.
inline std::string service_url_for(int port) { return "http://127.0.0.1:" + std::to_string(port); }

/// The project reference: the first label of the service's host name.
inline std::string project_ref_for(const std::string& url) {
    const auto host_start = url.find("://") + 3;
    const auto host_end = url.find_first_of(".:/", host_start);
    return url.substr(host_start, host_end - host_start);
}

}  // namespace tolvane::server
