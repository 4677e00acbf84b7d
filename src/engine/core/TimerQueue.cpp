#include "engine/core/TimerQueue.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "engine/core/Component.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-7;
}

bool TimerQueue::matches(const Entry& e, const Component& target) const {
    return e.alive && e.targetPtr == &target && e.target.get() == &target;
}

void TimerQueue::schedule(Component& target, std::string name, double due, double interval) {
    if (name.empty()) throw std::invalid_argument("timer: empty operation name");
    if (interval < 0) throw std::invalid_argument("timer \"" + name + "\": negative interval");
    Entry e;
    e.target = &target;
    e.targetPtr = &target;
    e.name = std::move(name);
    e.due = due;
    e.interval = interval;
    e.seq = nextSeq_++;
    entries_.push_back(std::move(e));
}

void TimerQueue::cancel(const Component& target, std::string_view name) {
    for (auto& e : entries_)
        if (matches(e, target) && e.name == name) e.alive = false;
}

void TimerQueue::cancelAll(const Component& target) {
    for (auto& e : entries_)
        if (matches(e, target)) e.alive = false;
}

bool TimerQueue::pending(const Component& target, std::string_view name) const {
    for (const auto& e : entries_)
        if (matches(e, target) && e.name == name) return true;
    return false;
}

bool TimerQueue::pendingAny(const Component& target) const {
    for (const auto& e : entries_)
        if (matches(e, target)) return true;
    return false;
}

std::size_t TimerQueue::size() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.alive && e.target.get() ? 1 : 0;
    return n;
}

void TimerQueue::fireDue(double now) {
    if (entries_.empty() || firing_) return;
    firing_ = true;
    const std::uint64_t seqLimit = nextSeq_;
    for (;;) {
        // Earliest due timer among those that existed when the phase began.
        std::size_t best = entries_.size();
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (!e.alive || e.seq >= seqLimit || e.due > now + kTimeEpsilon) continue;
            if (best == entries_.size() || e.due < entries_[best].due ||
                (e.due == entries_[best].due && e.seq < entries_[best].seq))
                best = i;
        }
        if (best == entries_.size()) break;
        Entry& e = entries_[best];
        Component* target = e.target.get();
        if (!target) {
            e.alive = false;
            continue;
        }
        if (e.interval > 0) e.due += e.interval;
        else e.alive = false;
        std::string name = e.name;  // the entry may move while the operation runs
        target->invokeOperation(name);
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.alive || !e.target.get(); });
    firing_ = false;
}

}  // namespace engine
