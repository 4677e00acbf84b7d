#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace forgeon::service {

// Allows each address a number of posts within a sliding window of time. Time is passed in, so tests
// need not wait for the window to pass.
class PostRateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    PostRateLimiter(std::size_t postsPerWindow, Clock::duration window);

    // True (and counted) when `address` may post at `now`.
    bool allow(const std::string& address, Clock::time_point now = Clock::now());

private:
    std::size_t limit_;
    Clock::duration window_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> recent_;
    Clock::time_point lastPrune_{};
};

} // namespace forgeon::service
