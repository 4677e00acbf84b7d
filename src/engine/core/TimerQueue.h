#pragma once
// Timers by operation name on game time: call a named operation of a component once after a delay,
// or after a delay and then at an interval.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class Component;

class TimerQueue {
public:
    // interval == 0 means once. Throws std::invalid_argument for a negative interval or an empty name.
    void schedule(Component& target, std::string name, double due, double interval);
    void cancel(const Component& target, std::string_view name);
    void cancelAll(const Component& target);
    bool pending(const Component& target, std::string_view name) const;
    bool pendingAny(const Component& target) const;
    // Fires every timer due at `now`, earliest first; timers scheduled while firing wait for the next frame.
    void fireDue(double now);
    void clear() {
        entries_.clear();
        perTarget_.clear();
    }
    std::size_t size() const;

private:
    struct Entry {
        Handle<Component> target;
        const Component* targetPtr = nullptr;  // identity for cancel/pending lookups
        std::string name;
        double due = 0;
        double interval = 0;
        std::uint64_t seq = 0;
        bool alive = true;
    };
    bool matches(const Entry& e, const Component& target) const;

    // Entries (live or not yet erased) per target, so that cancelling the timers of a component
    // that has none, as every destruction does, costs nothing.
    std::unordered_map<const Component*, std::size_t> perTarget_;
    std::vector<Entry> entries_;
    std::uint64_t nextSeq_ = 0;
    bool firing_ = false;
};

}  // namespace engine
