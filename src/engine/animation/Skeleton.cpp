/*
 * Finds the objects that clips name below a root, remembers each one's local transform as its rest
 * pose, and writes poses onto them. bind fixes the order of the parts, and apply takes an index
 * into that order, so indices kept by a caller hold only until the next bind or clear.
 */
#include "engine/animation/Skeleton.h"

#include <algorithm>

namespace engine {

namespace {
// The first object named `name` below root in hierarchy order (root itself excluded).
GameObject* findBelow(GameObject& root, const std::string& name) {
    GameObject* found = nullptr;
    for (std::size_t i = 0; i < root.childCount() && !found; ++i)
        root.child(i).visit(
            [&](GameObject& o) {
                if (o.name() == name) found = &o;
                return found == nullptr;
            },
            IncludeInactive::Yes);
    return found;
}
}  // namespace

void Skeleton::bind(GameObject& root, const std::vector<SharedClip>& clips) {
    std::vector<std::string> names;
    for (const SharedClip& c : clips) {
        if (!c) continue;
        for (const PartTrack& t : c->tracks)
            if (std::find(names.begin(), names.end(), t.part) == names.end()) names.push_back(t.part);
    }
    bind(root, names);
}

void Skeleton::bind(GameObject& root, const std::vector<std::string>& partNames) {
    parts_.clear();
    for (const std::string& n : partNames) {
        // parts_ was emptied above, so this catches only a name repeated in partNames.
        if (indexOf(n) >= 0) continue;
        if (GameObject* o = findBelow(root, n)) parts_.push_back(Part{n, o->handle(), o->transform});
    }
}

int Skeleton::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Skeleton::apply(std::size_t partIndex, const PartPose& pose) const {
    // An index out of range throws std::out_of_range, while a part whose object is gone is
    // skipped.
    const Part& p = parts_.at(partIndex);
    GameObject* o = p.object.get();
    if (!o) return;
    // All three channels are written each time, so a channel that another clip moved earlier
    // returns to rest when this pose leaves it unset.
    o->transform.position = pose.hasPosition ? pose.position : p.rest.position;
    o->transform.rotation = pose.hasRotation ? pose.rotation : p.rest.rotation;
    o->transform.scale = pose.hasScale ? pose.scale : p.rest.scale;
}

}  // namespace engine
