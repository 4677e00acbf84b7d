#include "engine/core/Handle.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Process-wide so that a handle outliving its runtime still resolves to nullptr safely.
struct SlotRegistry {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeList;
};

SlotRegistry& registry() {
    static SlotRegistry r;
    return r;
}

}  // namespace

Object::Object() {
    auto& r = registry();
    if (!r.freeList.empty()) {
        slotIndex_ = r.freeList.back();
        r.freeList.pop_back();
    } else {
        slotIndex_ = static_cast<std::uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    Slot& s = r.slots[slotIndex_];
    s.object = this;
    slotGeneration_ = s.generation;
}

Object::~Object() {
    auto& r = registry();
    Slot& s = r.slots[slotIndex_];
    s.object = nullptr;
    // Generation 0 marks empty handles, so skip it on wrap-around.
    if (++s.generation == 0) s.generation = 1;
    r.freeList.push_back(slotIndex_);
}

namespace detail {
Object* resolveSlot(std::uint32_t index, std::uint32_t generation) {
    auto& r = registry();
    if (index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[index];
    return s.generation == generation ? s.object : nullptr;
}
}  // namespace detail

}  // namespace engine
