/*
 * Checks that the count of pending background work follows Scope objects from construction to
 * their end, across moves and threads, and that a wait succeeds once the work is over.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/BackgroundWork.h"

namespace {

using engine::BackgroundWork;
using namespace std::chrono_literals;

TEST(BackgroundWork, CountsFromTheStartUntilTheEndOnce) {
    // Other work may already be counted, so the test compares with this reading and not with zero.
    const int before = BackgroundWork::pending();
    {
        BackgroundWork::Scope a;
        BackgroundWork::Scope b;
        EXPECT_EQ(BackgroundWork::pending(), before + 2);
        BackgroundWork::Scope moved(std::move(a));  // one piece of work, still counted once
        EXPECT_EQ(BackgroundWork::pending(), before + 2);
        b.end();
        b.end();
        EXPECT_EQ(BackgroundWork::pending(), before + 1);
        EXPECT_FALSE(BackgroundWork::waitUntilIdle(0ms));
    }
    EXPECT_EQ(BackgroundWork::pending(), before);
}

TEST(BackgroundWork, WaitingReturnsWhenTheThreadEndsItsWork) {
    std::atomic<bool> written{false};
    BackgroundWork::Scope busy;
    // The lambda owns the Scope and must be mutable to call end on it.
    std::thread worker([&written, busy = std::move(busy)]() mutable {
        written = true;
        busy.end();
    });
    EXPECT_TRUE(BackgroundWork::waitUntilIdle(60s));
    EXPECT_TRUE(written);  // what the work wrote is there once the wait is over
    worker.join();
}

}  // namespace
