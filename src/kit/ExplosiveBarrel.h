#pragma once
// A barrel that explodes once its hit points are shot away (or another blast reaches it), and is
// then removed.

#include "engine/core/Component.h"

namespace kit {

class ExplosiveBarrel : public engine::Component {
public:
    float hitPoints = 20;
    float blastRadius = 6;
    float blastDamage = 120;

    void takeHit(float damage);
    bool exploded() const { return exploded_; }

private:
    bool exploded_ = false;
};

}  // namespace kit
