#pragma once
// Common base of scene objects and components: owns one slot in the handle registry so that
// weak handles can tell whether it still exists.

#include <cstdint>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t slotIndex() const { return slotIndex_; }
    std::uint32_t slotGeneration() const { return slotGeneration_; }

private:
    std::uint32_t slotIndex_;
    std::uint32_t slotGeneration_;
};

namespace detail {
// Resolves a slot to its object, or nullptr when the generation no longer matches.
Object* resolveSlot(std::uint32_t index, std::uint32_t generation);
}  // namespace detail

}  // namespace engine
