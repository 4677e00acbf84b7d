#pragma once
// Short-lived looks of the fight: a muzzle flash at every shot, blood where a shot hits a
// character, dust where it hits anything else, and a fireball where something explodes. The
// looks are templates the scenes register under the names below; without one nothing is shown.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace kit {

namespace effects {
inline constexpr const char* kMuzzleFlash = "EffectMuzzleFlash";
inline constexpr const char* kBlood = "EffectBlood";
inline constexpr const char* kDust = "EffectDust";
inline constexpr const char* kExplosion = "EffectExplosion";
inline constexpr const char* kTracer = "EffectTracer";  // a streak one metre long along +Z, stretched per shot

// Creates the effect's template at a place, turned (below `parent` when given, keeping the place); the
// new object, or nullptr when no such template is registered.
engine::GameObject* spawn(std::string_view templateName, engine::Vec3 where, engine::GameObject* parent = nullptr,
                          engine::Quat turn = {});
}  // namespace effects

// On an effect's root: it grows from `startScale` to `endScale` over `lifeSeconds` of game time,
// then removes its object.
class TimedEffect : public engine::Component {
public:
    float lifeSeconds = 0.1f;
    float startScale = 1;
    float endScale = 1;
    engine::Vec3 baseScale{1, 1, 1};  // multiplied by the growing factor (a tracer's length)

    void start() override;
    void update() override;

private:
    float age_ = 0;
};

}  // namespace kit
