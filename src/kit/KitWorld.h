#pragma once
// The kit's questions to the world: ray casts (shots, line of sight, aiming at pickups), the
// ground under a point, and a capsule kept out of solid colliders. Answered from the engine's
// Collider and Terrain components, in world space, so headless and windowed runs agree.
//
// This is the one place the kit touches collision geometry; when the engine's physics world is
// present it is the place to route these calls to it instead.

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

// Solid things a walking capsule or a line of sight is stopped by.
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

    // Moves an upright capsule standing at `feet` horizontally out of every solid, non-ground
    // collider it overlaps (walls, rocks, crates); returns the corrected feet position.
    static engine::Vec3 pushOutOfSolids(engine::Vec3 feet, float radius, float height,
                                        const engine::GameObject* ignore);

    // True when `a` is `b` or one of its descendants.
    static bool isWithin(const engine::GameObject* a, const engine::GameObject* b);
};

}  // namespace kit
