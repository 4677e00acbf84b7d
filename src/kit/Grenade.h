#pragma once
// A thrown grenade: a physics body (a small ball) that flies, bounces and slides to a stop, and
// explodes `fuseSeconds` after the throw.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Runtime;
}

namespace kit {

class Grenade : public engine::Component {
public:
    engine::Vec3 velocity;
    float fuseSeconds = 2.5f;
    float blastRadius = 7;
    float blastDamage = 150;

    // A grenade object at `position` flying with `velocity`, built from the template when one is
    // registered under that name (its look), else a bare object.
    static Grenade& spawn(engine::Runtime& runtime, engine::Vec3 position, engine::Vec3 velocity,
                          const std::string& templateName);

    bool exploded() const { return exploded_; }
    bool resting() const { return resting_; }

    void start() override;
    void update() override;

private:
    void explode();

    double explodeAt_ = 0;
    bool exploded_ = false;
    bool resting_ = false;
};

}  // namespace kit
