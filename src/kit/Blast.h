#pragma once
// An explosion: everything that can take damage within `radius` takes `damage`, less with distance
// (full at the centre, none at the rim): characters, the player, and other explosives, which go
// off in turn. Enemies that can hear it are told, as for a shot.

#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace kit {

class Blast {
public:
    // `source` (the grenade, mine or barrel going off) is not hurt by its own blast; `sound` is
    // the clip heard from the centre. Returns how many things took damage.
    static int explode(engine::Vec3 centre, float radius, float damage, const engine::GameObject* source,
                       std::string_view sound);
    // The damage at `distance` from the centre.
    static float damageAt(float distance, float radius, float damage);
};

}  // namespace kit
