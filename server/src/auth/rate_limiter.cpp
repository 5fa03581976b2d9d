#include "server/src/auth/rate_limiter.h"

#include <iterator>

namespace tolvane::server::auth {

namespace {
// Past this many keys the finished windows are dropped, so memory stays bounded.
constexpr std::size_t kPruneAbove = 10000;
}  // namespace

bool RateLimiter::allow(const std::string& key, std::int64_t now) {
    std::lock_guard lock(mutex_);
    if (windows_.size() > kPruneAbove) {
        for (auto it = windows_.begin(); it != windows_.end();) {
            it = now - it->second.start >= window_ ? windows_.erase(it) : std::next(it);
        }
    }
    auto& w = windows_.try_emplace(key, Window{now, 0}).first->second;
    if (now - w.start >= window_) w = {now, 0};
    if (w.count >= limit_) return false;
    ++w.count;
    return true;
}

}  // namespace tolvane::server::auth
