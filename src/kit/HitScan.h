#pragma once
// Instant shots: a ray from the muzzle (or the eye) to the first thing in the way, and the damage
// delivered to it. A hit on a character with a CharacterDamage takes its hit points; a hit on the
// player takes the player's; an explosive barrel goes off; and the hit object is also sent
// "ApplyReceivedDamage" with the amount, for any other receiver of damage by name.

#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "kit/KitWorld.h"

namespace engine {
class GameObject;
class Random;
}  // namespace engine

namespace kit {

// What a shot can hit: everything but pickups and flying projectiles.
inline constexpr std::uint32_t kShotLayers = ~(engine::layers::Pickup | engine::layers::Projectile);

class HitScan {
public:
    // Returns what was hit, after delivering the damage.
    static std::optional<RayHit> shoot(engine::Vec3 origin, engine::Vec3 direction, float range, float damage,
                                       const engine::GameObject* shooter);
    // Damage to the thing `hit` belongs to (its nearest ancestor that can take damage), dealt from
    // `from` (the player's display shows the side it came from).
    static void deliverDamage(engine::GameObject& hit, float damage, engine::Vec3 from);
    // `aim` turned by a random angle of at most `spreadDegrees`, uniform over the cone's disc.
    static engine::Vec3 stray(engine::Vec3 aim, float spreadDegrees, engine::Random& random);
    // Tells every enemy that can hear it that a shot rang out here.
    static void announceShot(engine::Vec3 where);
};

}  // namespace kit
