#pragma once
// The kit's questions to the world: ray casts (shots, line of sight, aiming at pickups) and the
// ground under a point, answered by the engine's physics world (Bullet), in world space, so
// headless and windowed runs agree. Walking is the engine's: the player's capsule controller and
// the enemies' navigation agents.

#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine {
class GameObject;
}

namespace kit {

enum class QueryTriggers { Ignore, Collide };

struct RayHit {
    engine::GameObject* object = nullptr;  // the collider's object
    engine::Collider* collider = nullptr;
    engine::Vec3 point;
    float distance = 0;
};

// Solid things a line of sight or a thrown grenade is stopped by.
inline constexpr std::uint32_t kSolidLayers =
    engine::layers::Default | engine::layers::Ground | engine::layers::Obstacle;

class KitWorld {
public:
    // The nearest enabled collider on an active object that the ray meets within `maxDistance`,
    // on the layers of `mask`. Colliders on `ignore` and its descendants are skipped.
    static std::optional<RayHit> raycast(engine::Vec3 origin, engine::Vec3 direction, float maxDistance,
                                         std::uint32_t mask = engine::layers::All,
                                         const engine::GameObject* ignore = nullptr,
                                         QueryTriggers triggers = QueryTriggers::Ignore);

    // Height of the highest solid surface under (x, z) at or below `fromY` (ground, props);
    // nullopt where there is none.
    static std::optional<float> groundBelow(engine::Vec3 point, float fromY, const engine::GameObject* ignore);

    // True when `a` is `b` or one of its descendants.
    static bool isWithin(const engine::GameObject* a, const engine::GameObject* b);
};

}  // namespace kit
