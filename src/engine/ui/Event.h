#pragma once
// A list of listeners called in the order they were added. Listeners may add or remove listeners
// while being called; the change applies from the next invocation.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

template <class... A>
class Event {
public:
    using Listener = std::function<void(A...)>;

    ListenerId addListener(Listener fn) {
        listeners_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    // False when no listener has that id.
    bool removeListener(ListenerId id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) {
                listeners_.erase(it);
                return true;
            }
        return false;
    }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void invoke(A... args) const {
        if (listeners_.empty()) return;
        auto copy = listeners_;
        for (auto& l : copy) l.second(args...);
    }

private:
    std::vector<std::pair<ListenerId, Listener>> listeners_;
    ListenerId lastId_ = 0;
};

}  // namespace engine
