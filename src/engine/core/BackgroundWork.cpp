/*
 * Keeps one process-wide count of unfinished work under a mutex. Each Scope adds one and gives it
 * back once, and the release that reaches zero wakes the threads blocked in waitUntilIdle.
 */
#include "engine/core/BackgroundWork.h"

#include <condition_variable>
#include <mutex>

namespace engine {
namespace {

struct Pending {
    std::mutex mutex;
    std::condition_variable idle;
    int count = 0;
};

Pending& pendingWork() {
    static Pending p;
    return p;
}

}  // namespace

BackgroundWork::Scope::Scope() {
    std::lock_guard lock(pendingWork().mutex);
    ++pendingWork().count;
}

BackgroundWork::Scope::Scope(Scope&& other) noexcept : counted_(other.counted_) { other.counted_ = false; }

BackgroundWork::Scope::~Scope() { end(); }

void BackgroundWork::Scope::end() {
    if (!counted_) return;
    // Cleared first, so the destructor running after an explicit end() does not lower the count
    // twice.
    counted_ = false;
    Pending& p = pendingWork();
    std::lock_guard lock(p.mutex);
    if (--p.count == 0) p.idle.notify_all();
}

int BackgroundWork::pending() {
    std::lock_guard lock(pendingWork().mutex);
    return pendingWork().count;
}

bool BackgroundWork::waitUntilIdle(std::chrono::milliseconds bound) {
    Pending& p = pendingWork();
    std::unique_lock lock(p.mutex);
    return p.idle.wait_for(lock, bound, [&] { return p.count == 0; });
}

}  // namespace engine
