/*
 * Keeps named timers in a flat list and calls the due ones on their components. Cancelling just
 * marks an entry dead; fireDue() orders the due entries in a heap, invokes them, then erases dead
 * entries and those whose target is gone. That erase is also where the per-target counts go down,
 * so they include cancelled entries until then.
 */
#include "engine/core/TimerQueue.h"

#include <spdlog/spdlog.h>

#include <functional>
#include <queue>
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
    ++perTarget_[&target];
    entries_.push_back(std::move(e));
}

void TimerQueue::cancel(const Component& target, std::string_view name) {
    // Entries are marked, not erased, because an operation may cancel timers while fireDue() holds
    // indices into the list.
    for (auto& e : entries_)
        if (matches(e, target) && e.name == name) e.alive = false;
}

void TimerQueue::cancelAll(const Component& target) {
    // A missing count proves that no entry was made for this address, which saves the scan.
    if (perTarget_.find(&target) == perTarget_.end()) return;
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
    // An operation that calls back into fireDue() returns here instead of firing timers a second
    // time.
    if (entries_.empty() || firing_) return;
    firing_ = true;
    const std::uint64_t seqLimit = nextSeq_;
    // The due timers of this phase, earliest first (ties in scheduling order), gathered once so
    // that firing k of n timers costs O(n + k log n), not a rescan of all n for each one.
    struct Due {
        double due;
        std::uint64_t seq;
        std::size_t index;
        bool operator>(const Due& o) const { return due > o.due || (due == o.due && seq > o.seq); }
    };
    // std::greater turns the default max-heap into one with the earliest due time on top.
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> queue;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.alive && e.seq < seqLimit && e.due <= now + kTimeEpsilon) queue.push({e.due, e.seq, i});
    }
    while (!queue.empty()) {
        const Due next = queue.top();
        queue.pop();
        Entry& e = entries_[next.index];  // indices stay valid: entries are only appended while firing
        if (!e.alive || e.due != next.due) continue;  // cancelled by an earlier operation
        Component* target = e.target.get();
        if (!target) {
            e.alive = false;
            continue;
        }
        if (e.interval > 0) {
            // The next time counts from the last due time, not from now, so late frames cause no
            // drift. With due 1.0, interval 0.1 and now 1.25, it fires for 1.0, 1.1 and 1.2, then
            // waits for 1.3.
            e.due += e.interval;
            if (e.due <= now + kTimeEpsilon) queue.push({e.due, e.seq, next.index});
        } else {
            // Retired before the call, so the operation sees itself as no longer pending and can
            // schedule the same name again.
            e.alive = false;
        }
        std::string name = e.name;  // the entry may move while the operation runs
        target->invokeOperation(name);
    }
    std::erase_if(entries_, [this](const Entry& e) {
        if (e.alive && e.target.get()) return false;
        // The count is keyed by the stored address, which is used for lookup and not dereferenced,
        // so it works for destroyed targets too.
        if (auto it = perTarget_.find(e.targetPtr); it != perTarget_.end() && --it->second == 0) perTarget_.erase(it);
        return true;
    });
    firing_ = false;
}

}  // namespace engine
