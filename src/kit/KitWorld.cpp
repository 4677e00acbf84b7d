/*
 * Answers ray and ground questions through the engine's physics and keeps no state of its own.
 * groundBelow is a raycast straight down, so it goes through the same checks and filter.
 */
#include "kit/KitWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace kit {

// Walks up the parents from `a`; null on either side gives false.
bool KitWorld::isWithin(const engine::GameObject* a, const engine::GameObject* b) {
    if (!b) return false;
    for (const engine::GameObject* p = a; p; p = p->parent())
        if (p == b) return true;
    return false;
}

std::optional<RayHit> KitWorld::raycast(engine::Vec3 origin, engine::Vec3 direction, float maxDistance,
                                        std::uint32_t mask, const engine::GameObject* ignore, QueryTriggers triggers) {
    const engine::Vec3 d = direction.normalized();
    // A unit vector has squared length 1, so less than 0.5 means there was no direction to
    // normalize. The negated test also turns away a NaN distance.
    if (d.lengthSquared() < 0.5f || !(maxDistance > 0)) return std::nullopt;
    engine::RaycastHit hit;
    engine::QueryFilter filter(
        mask, triggers == QueryTriggers::Collide ? engine::TriggerHits::Collide : engine::TriggerHits::Ignore, ignore);
    if (!engine::Physics::raycast(origin, d, hit, maxDistance, filter)) return std::nullopt;
    return RayHit{hit.gameObject, hit.collider, hit.point, hit.distance};
}

std::optional<float> KitWorld::groundBelow(engine::Vec3 point, float fromY, const engine::GameObject* ignore) {
    // The height in `point` is not used: with fromY 10 the ray runs from 10 down to -1990.
    const engine::Vec3 start{point.x, fromY, point.z};
    auto hit = raycast(start, engine::Vec3{0, -1, 0}, 2000.0f, kSolidLayers, ignore);
    if (!hit) return std::nullopt;
    return hit->point.y;
}

}  // namespace kit
