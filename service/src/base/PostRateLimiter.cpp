/*
 * Keeps for each address a queue of timed costs with their running total, so spend can slide the
 * window by dropping expired entries from the front.
 */
#include "base/PostRateLimiter.h"

namespace forgeon::service {

PostRateLimiter::PostRateLimiter(std::uint64_t allowancePerWindow, Clock::duration window)
    : limit_(allowancePerWindow), window_(window) {}

bool PostRateLimiter::spend(const std::string& address, std::uint64_t cost, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    // Forget addresses that have been quiet for a whole window, so the table cannot grow without end.
    if (now - lastPrune_ >= window_) {
        for (auto it = recent_.begin(); it != recent_.end();) {
            const auto& entries = it->second.entries;
            if (entries.empty() || now - entries.back().first >= window_) it = recent_.erase(it);
            else ++it;
        }
        lastPrune_ = now;
    }
    auto& spent = recent_[address];
    while (!spent.entries.empty() && now - spent.entries.front().first >= window_) {
        spent.total -= spent.entries.front().second;
        spent.entries.pop_front();
    }
    // Subtracting from the limit avoids overflow on a huge cost: with limit 10 and total 8, cost 3
    // fails (8 > 7) and cost 2 passes. A refused call records nothing.
    if (cost > limit_ || spent.total > limit_ - cost) return false;
    spent.entries.emplace_back(now, cost);
    spent.total += cost;
    return true;
}

}  // namespace forgeon::service
