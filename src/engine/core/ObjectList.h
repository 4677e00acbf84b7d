#pragma once
// The ordered children of an object, or the scene's roots.
//
// Scenes churn: a crowd of thousands loses and gains a few objects every frame. Taking an object
// out therefore costs O(1): its slot is emptied, and the list closes up (keeping its order) only
// when half of it is empty or when someone asks by index. Walks (visit, lookups, destruction) go
// over the slots and skip the empty ones, so they never close it up under their own feet.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class GameObject;

class ObjectList {
public:
    ObjectList();
    ~ObjectList();
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    // ---- by index (closes the list up first) ----
    std::size_t size() const;
    bool empty() const { return slots_.size() == holes_; }
    GameObject& at(std::size_t index) const;
    // The object's index in the list, or -1 when it is not in it.
    int indexOf(const GameObject& o) const;
    // Moves the object at `from` to `to`, the others keeping their order.
    void move(std::size_t from, std::size_t to);

    // ---- walks: slots may be empty (nullptr); the count may grow while walking ----
    std::size_t slotCount() const { return slots_.size(); }
    GameObject* slot(std::size_t i) const { return slots_[i].get(); }

    void push_back(std::unique_ptr<GameObject> o);
    // Takes the object out (its slot empties); nullptr when it is not in this list.
    std::unique_ptr<GameObject> take(GameObject& o);
    // Takes every object out, in order.
    std::vector<std::unique_ptr<GameObject>> takeAll();
    // Closes up when the empty slots are many (amortised O(1) per object taken out), or whenever
    // the list is short enough that closing up costs less than keeping track.
    void settle();

private:
    void compact() const;

    mutable std::vector<std::unique_ptr<GameObject>> slots_;
    mutable std::size_t holes_ = 0;
};

}  // namespace engine
