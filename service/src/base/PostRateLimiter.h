#pragma once
// Quotas per address in a sliding window: posts, uploads, requests and bytes.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace forgeon::service {

// Allows each address a number of posts (or of bytes) within a sliding window of time. Time is passed
// in, so tests need not wait for the window to pass.
class PostRateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    PostRateLimiter(std::uint64_t allowancePerWindow, Clock::duration window);

    // True (and counted) when `address` may post at `now`.
    bool allow(const std::string& address, Clock::time_point now = Clock::now()) { return spend(address, 1, now); }
    // True (and counted) when `address` may spend `cost` more of the window's allowance at `now`.
    bool spend(const std::string& address, std::uint64_t cost, Clock::time_point now = Clock::now());

private:
    struct Spent {
        std::deque<std::pair<Clock::time_point, std::uint64_t>> entries;
        std::uint64_t total = 0;
    };

    std::uint64_t limit_;
    Clock::duration window_;
    std::mutex mutex_;
    std::unordered_map<std::string, Spent> recent_;
    Clock::time_point lastPrune_{};
};

}  // namespace forgeon::service
