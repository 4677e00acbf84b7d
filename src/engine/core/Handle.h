#pragma once
// Generational weak handle: index + generation into the registry of live objects. A handle to an
// object that has been destroyed resolves to nullptr, even if its slot was reused since.

#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

template <class T>
class Handle {
public:
    Handle() = default;
    // Handle to an existing object (nullptr gives an empty handle).
    Handle(T* object) {  // NOLINT: implicit on purpose, handles are taken from plain pointers
        if (object) {
            const Object* base = object;
            index_ = base->slotIndex();
            generation_ = base->slotGeneration();
        }
    }
    Handle(T& object) : Handle(&object) {}
    // A handle to a derived class converts to a handle to its base.
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : index_(other.index()), generation_(other.generation()) {}

    // The target, or nullptr when it is gone (or the handle is empty).
    T* get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(detail::resolveSlot(index_, generation_));
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { index_ = 0; generation_ = 0; }
    // True when the handle was never set (as opposed to set and now stale).
    bool empty() const { return generation_ == 0; }

    std::uint32_t index() const { return index_; }
    std::uint32_t generation() const { return generation_; }
    bool operator==(const Handle& o) const { return index_ == o.index_ && generation_ == o.generation_; }

private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0 = empty; live slots always have generation >= 1
};

using ObjectHandle = Handle<GameObject>;

}  // namespace engine
