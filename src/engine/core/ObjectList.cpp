/*
 * Keeps an ordered, owning list in which taking an object out only empties its slot and counts a
 * hole; closing up is put off. An object records its slot in listSlot_, so indexOf and take need
 * no search, but they compare the pointer too, since the number may belong to another list. Calls
 * that work by index run compact first, while settle lets a caller close up once after a batch of
 * take calls.
 */
#include "engine/core/ObjectList.h"

#include <stdexcept>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Below this many slots a list closes up at once when it settles.
constexpr std::size_t kShortList = 64;
}  // namespace

ObjectList::ObjectList() = default;
ObjectList::~ObjectList() = default;

std::size_t ObjectList::size() const {
    compact();
    return slots_.size();
}

GameObject& ObjectList::at(std::size_t index) const {
    compact();
    return *slots_.at(index);
}

int ObjectList::indexOf(const GameObject& o) const {
    compact();
    const std::size_t slot = o.listSlot_;
    return slot < slots_.size() && slots_[slot].get() == &o ? static_cast<int>(slot) : -1;
}

void ObjectList::move(std::size_t from, std::size_t to) {
    compact();
    if (from >= slots_.size() || to >= slots_.size() || from == to) return;
    auto self = std::move(slots_[from]);
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(from));
    slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(to), std::move(self));
    for (std::size_t i = std::min(from, to); i <= std::max(from, to); ++i) slots_[i]->listSlot_ = static_cast<std::uint32_t>(i);
}

void ObjectList::push_back(std::unique_ptr<GameObject> o) {
    o->listSlot_ = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(std::move(o));
}

std::unique_ptr<GameObject> ObjectList::take(GameObject& o) {
    const std::size_t slot = o.listSlot_;
    if (slot >= slots_.size() || slots_[slot].get() != &o) return nullptr;
    ++holes_;
    return std::move(slots_[slot]);
}

std::vector<std::unique_ptr<GameObject>> ObjectList::takeAll() {
    compact();
    std::vector<std::unique_ptr<GameObject>> all;
    all.swap(slots_);
    return all;
}

void ObjectList::settle() {
    if (holes_ == 0) return;
    // With 100 slots, 49 holes are left alone and 50 close the list; with 64 slots or fewer a
    // single hole is enough.
    if (slots_.size() <= kShortList || holes_ * 2 >= slots_.size()) compact();
}

void ObjectList::compact() const {
    if (holes_ == 0) return;
    std::size_t kept = 0;
    for (auto& p : slots_) {
        if (!p) continue;
        p->listSlot_ = static_cast<std::uint32_t>(kept);
        // Before the first hole this moves a pointer onto itself, which unique_ptr survives
        // because it releases before it resets.
        slots_[kept++] = std::move(p);
    }
    slots_.resize(kept);
    holes_ = 0;
}

}  // namespace engine
