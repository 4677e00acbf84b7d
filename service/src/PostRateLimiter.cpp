#include "PostRateLimiter.h"

namespace forgeon::service {

PostRateLimiter::PostRateLimiter(std::size_t postsPerWindow, Clock::duration window)
    : limit_(postsPerWindow), window_(window) {}

bool PostRateLimiter::allow(const std::string& address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    // Forget addresses that have been quiet for a whole window, so the table cannot grow without end.
    if (now - lastPrune_ >= window_) {
        for (auto it = recent_.begin(); it != recent_.end();) {
            if (it->second.empty() || now - it->second.back() >= window_) it = recent_.erase(it);
            else ++it;
        }
        lastPrune_ = now;
    }
    auto& times = recent_[address];
    while (!times.empty() && now - times.front() >= window_) times.pop_front();
    if (times.size() >= limit_) return false;
    times.push_back(now);
    return true;
}

} // namespace forgeon::service
