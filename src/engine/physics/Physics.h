#pragma once
// Queries on the current runtime's physics world: rays, sphere casts and overlaps, each filtered
// by collision layers. Hits come nearest first.
//
//   RaycastHit hit;
//   if (Physics::raycast(eye, camera.forward(), hit, 100, layers::Character | layers::Obstacle))
//       if (auto* d = hit.gameObject->getComponentInParent<Damage>()) d->hurt(10);

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

class GameObject;
class Rigidbody;

// Whether queries see trigger colliders.
enum class TriggerHits { Ignore, Collide };

// Which colliders a query sees. A bare layer mask converts to a filter.
struct QueryFilter {
    std::uint32_t layerMask = layers::All;
    TriggerHits triggers = TriggerHits::Ignore;
    const GameObject* ignore = nullptr;  // this object and its descendants are never hit (the caster)

    QueryFilter() = default;
    QueryFilter(std::uint32_t mask, TriggerHits t = TriggerHits::Ignore, const GameObject* skip = nullptr)
        : layerMask(mask), triggers(t), ignore(skip) {}
};

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;    // the body the collider moves with, if any
    Vec3 point;
    Vec3 normal;
    float distance = 0;  // along the ray (for a sphere cast: how far the sphere's centre travelled)
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit along the ray. Colliders the ray starts inside are not hit.
    static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        const QueryFilter& filter = {});
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                              const QueryFilter& filter = {});
    // A sphere swept along the ray: the first collider it touches.
    static bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                           float maxDistance = kInfinity, const QueryFilter& filter = {});
    static std::vector<RaycastHit> sphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                                 float maxDistance = kInfinity, const QueryFilter& filter = {});
    // Every collider touching the sphere (a blast radius), in the world's order.
    static std::vector<Collider*> overlapSphere(Vec3 center, float radius, const QueryFilter& filter = {});

    static Vec3 gravity();
    static void setGravity(Vec3 g);
};

}  // namespace engine
