/*
 * Collects standing places round the scene's obstacles once, then picks among them on request.
 * ofScene finds or creates the holder and build fills two lists that share an index: a point and
 * the centre of its obstacle. choose filters and sorts by plain arithmetic first and casts rays
 * only for the best candidates, through hides, which asks the physics world afresh. The points
 * themselves are not updated when obstacles change later.
 */
#include "kit/CoverPoints.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassWideState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "kit/KitWorld.h"

namespace kit {

using engine::Vec3;

namespace {

constexpr const char* kHolderName = "_KitCoverPoints";
constexpr float kLowestCover = 1.3f;  // an obstacle lower than this hides no standing chest
// Sideways distances tried in this order, so the shortest step that gives a view wins.
constexpr float kPeekSteps[] = {1.2f, 2.0f, 3.0f, 4.0f};

// Colliders attached to a rigid body are left out because the points are computed once and would
// stay behind if the obstacle moved.
bool isCoverCollider(const engine::Collider& c) {
    return c.enabled() && !c.isTrigger && c.blocksNavigation && !c.attachedRigidbody() &&
           (c.layer & (engine::layers::Default | engine::layers::Obstacle)) != 0 &&
           (c.shape == engine::ColliderShape::Box || c.shape == engine::ColliderShape::Sphere ||
            c.shape == engine::ColliderShape::Capsule);
}

// The collider's footprint: centre, its two horizontal half axes in world space, and its top.
struct Footprint {
    Vec3 centre;
    Vec3 axisX, axisZ;  // half extents along the collider's own horizontal axes
    float top = 0;
    float bottom = 0;
};

Footprint footprintOf(const engine::Collider& c) {
    const engine::GameObject& o = c.gameObject();
    const Vec3 scale = o.worldScale();
    const engine::Quat rot = o.worldRotation();
    Footprint f;
    // The collider's centre is local to its object, so it is scaled and turned before the object's
    // position is added.
    f.centre = o.worldPosition() + rot * Vec3::scale(c.center, scale);
    Vec3 half;
    switch (c.shape) {
        case engine::ColliderShape::Box: half = Vec3::scale(c.size, scale) * 0.5f; break;
        case engine::ColliderShape::Sphere: {
            // A sphere stays round under uneven scale by taking the largest factor: radius 0.5
            // with scale (1, 3, 2) gives 1.5.
            const float r = c.radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
            half = {r, r, r};
            break;
        }
        // Only capsules get here, since isCoverCollider admits no other shape.
        default: {
            const float r = c.radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
            half = {r, c.height * std::fabs(scale.y) * 0.5f, r};
            break;
        }
    }
    f.axisX = rot * Vec3{std::fabs(half.x), 0, 0};
    f.axisZ = rot * Vec3{0, 0, std::fabs(half.z)};
    // Dropping the vertical part keeps the offsets built from these axes level, even for a tilted
    // collider.
    f.axisX.y = f.axisZ.y = 0;
    f.top = f.centre.y + std::fabs(half.y);
    f.bottom = f.centre.y - std::fabs(half.y);
    return f;
}

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

namespace {
// Soldiers ask for the cover points whenever they choose: the holder found last is kept while it
// stands, so a crowd does not search the whole scene for it again and again.
engine::Handle<CoverPoints> lastHolder;
// Registers the reset during static initialisation; the constant itself is not read.
[[maybe_unused]] const bool kClassWideReset = engine::ClassWideState::add([] { lastHolder.reset(); });
}  // namespace

CoverPoints& CoverPoints::ofScene() {
    engine::Runtime& current = engine::Runtime::current();
    // The kept holder is used only if it belongs to the current runtime, is active and still bears
    // the name; otherwise the search by name below decides.
    if (CoverPoints* kept = lastHolder.get())
        if (&kept->runtime() == &current && kept->gameObject().activeInHierarchy() &&
            kept->gameObject().name() == kHolderName)
            return *kept;
    if (engine::GameObject* holder = engine::find(kHolderName))
        if (auto* c = holder->getComponent<CoverPoints>()) {
            lastHolder = c;
            return *c;
        }
    engine::GameObject& holder = current.createObject(kHolderName);
    auto& cover = holder.addComponent<CoverPoints>();
    cover.build();
    lastHolder = &cover;
    return cover;
}

void CoverPoints::build() {
    for (engine::Collider* c : engine::findObjectsOfType<engine::Collider>()) {
        if (!isCoverCollider(*c)) continue;
        const Footprint f = footprintOf(*c);
        if (f.top - f.bottom < kLowestCover) continue;
        // Beside each side's middle and off each corner.
        const float lx = f.axisX.length(), lz = f.axisZ.length();
        // An axis with almost no length left cannot be normalised, so a world axis stands in and
        // the division by zero is avoided.
        const Vec3 ux = lx > 1e-4f ? f.axisX / lx : Vec3{1, 0, 0};
        const Vec3 uz = lz > 1e-4f ? f.axisZ / lz : Vec3{0, 0, 1};
        // For a half width of 1 the side points lie 1.75 from the centre. Corner points add 0.525
        // along both axes, which is about 0.74 diagonally, close to kStandOff again.
        const Vec3 offsets[8] = {ux * (lx + kStandOff),  ux * -(lx + kStandOff), uz * (lz + kStandOff),
                                 uz * -(lz + kStandOff), (ux * (lx + kStandOff * 0.7f) + uz * (lz + kStandOff * 0.7f)),
                                 (ux * -(lx + kStandOff * 0.7f) + uz * (lz + kStandOff * 0.7f)),
                                 (ux * (lx + kStandOff * 0.7f) + uz * -(lz + kStandOff * 0.7f)),
                                 (ux * -(lx + kStandOff * 0.7f) + uz * -(lz + kStandOff * 0.7f))};
        for (const Vec3& off : offsets) {
            engine::NavMeshHit hit;
            const Vec3 want{f.centre.x + off.x, f.bottom, f.centre.z + off.z};
            // A place with no mesh within reach, such as one inside a neighbouring wall, yields no
            // point.
            if (!engine::NavMesh::samplePosition(want, 0.6f, hit)) continue;
            // Both lists must grow together, because choose uses one index for the two.
            points_.push_back(hit.position);
            obstacleCentres_.push_back(f.centre);
        }
    }
}

bool CoverPoints::hides(Vec3 feet, Vec3 threatEye) {
    const Vec3 chest = feet + Vec3{0, kChestHeight, 0};
    const Vec3 to = chest - threatEye;
    const float d = to.length();
    if (d < 1e-3f) return false;
    // The ray stops 0.3 m short of the chest, so a surface right at the body does not count as
    // cover.
    return KitWorld::raycast(threatEye, to, d - 0.3f, kSolidLayers).has_value();
}

std::optional<CoverChoice> CoverPoints::choose(Vec3 from, Vec3 threatEye, float searchRadius, float fartherThan,
                                               float sideways) const {
    struct Candidate {
        std::size_t index;
        float score;
    };
    std::vector<Candidate> near;
    const Vec3 threatFeet = flat(threatEye);
    const Vec3 line = flat(from) - threatFeet;
    const float lineLength = line.length();
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const Vec3& p = points_[i];
        const float d = (flat(p) - flat(from)).length();
        if (d > searchRadius) continue;
        const float fromThreat = (flat(p) - threatFeet).length();
        // Points within 3 m of the threat are refused whatever the caller asks for.
        if (fromThreat < 3 || (fartherThan > 0 && fromThreat < fartherThan)) continue;
        // The obstacle must stand between the point and the threat.
        if (Vec3::dot(flat(obstacleCentres_[i]) - flat(p), threatFeet - flat(p)) <= 0) continue;
        float off = 0;
        // The cross product with a unit vector gives the point's distance from the line between
        // threat and asker.
        if (lineLength > 1e-3f) off = Vec3::cross(line / lineLength, flat(p) - threatFeet).length();
        // Lower is better. With sideways at 0.6, a point 10 m away and 8 m off the line scores 5.2
        // and beats one 6 m away on the line.
        near.push_back({i, d - sideways * off});
    }
    std::sort(near.begin(), near.end(), [](const Candidate& a, const Candidate& b) {
        // Equal scores fall back to the index, so the order does not depend on how the sort treats
        // ties.
        return a.score != b.score ? a.score < b.score : a.index < b.index;
    });
    int rays = 0;
    for (const Candidate& c : near) {
        // Bounds the cost of one call: if the best 12 candidates are all exposed, the answer is
        // nullopt even when more remain.
        if (++rays > kMostRaysPerChoice) break;
        const Vec3 p = points_[c.index];
        if (!hides(p, threatEye)) continue;
        // A level direction at right angles to the line towards the threat; its sign is settled
        // next.
        Vec3 across = Vec3::cross(Vec3::up(), flat(threatEye - p)).normalized();
        // Peek round the side of the obstacle nearer to this point, as far as it takes to see.
        if (Vec3::dot(across, flat(p - obstacleCentres_[c.index])) < 0) across = across * -1.0f;
        // Used as it is, without a mesh lookup, if even the first step finds no mesh.
        Vec3 peek = p + across * kPeekSteps[0];
        for (float step : kPeekSteps) {
            engine::NavMeshHit hit;
            // Leaving the mesh ends the search and keeps the last place reached, which may still
            // be hidden from the threat.
            if (!engine::NavMesh::samplePosition(p + across * step, 0.5f, hit)) break;
            peek = hit.position;
            if (!hides(peek, threatEye)) break;
        }
        return CoverChoice{p, peek};
    }
    return std::nullopt;
}

}  // namespace kit
