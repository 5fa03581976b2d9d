#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tolvane::server::auth {

/// Counts attempts per key in fixed windows. Thread-safe.
class RateLimiter {
public:
    RateLimiter(int limit, std::int64_t window_micros) : limit_(limit), window_(window_micros) {}

    /// Counts one attempt for `key` at `now`; false when the key has used up its window.
    bool allow(const std::string& key, std::int64_t now_micros);

private:
    struct Window {
        std::int64_t start;
        int count;
    };

    int limit_;
    std::int64_t window_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
};

}  // namespace tolvane::server::auth
