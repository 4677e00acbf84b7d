#pragma once
// The parts an animator moves: objects below a root found by name (the first in hierarchy order,
// inactive ones included), with the local transform each had when it was bound (its rest pose).
// Parts are held through handles, so a part destroyed later is skipped, never touched.

#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"

namespace engine {

class Skeleton {
public:
    struct Part {
        std::string name;
        ObjectHandle object;
        Transform rest;
    };

    // Binds every part that one of the clips names; names with no object below root are left out.
    void bind(GameObject& root, const std::vector<SharedClip>& clips);
    // Binds the named parts (names with no object below root are left out).
    void bind(GameObject& root, const std::vector<std::string>& partNames);
    void clear() { parts_.clear(); }

    const std::vector<Part>& parts() const { return parts_; }
    // Index of the part in parts(), or -1.
    int indexOf(const std::string& name) const;
    // Writes a pose onto a part: set channels replace the local transform, unset ones restore the rest pose.
    void apply(std::size_t partIndex, const PartPose& pose) const;

private:
    std::vector<Part> parts_;
};

}  // namespace engine
