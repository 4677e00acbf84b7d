#include "kit/ExplosiveBarrel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "kit/Blast.h"

namespace kit {

void ExplosiveBarrel::takeHit(float damage) {
    if (exploded_) return;
    hitPoints -= std::max(damage, 0.0f);
    if (hitPoints > 0) return;
    // Marked first: a chain of barrels reaching back to this one must not explode it twice.
    exploded_ = true;
    Blast::explode(gameObject().worldPosition(), blastRadius, blastDamage, &gameObject(), "explosion_barrel");
    engine::destroy(gameObject());
}

}  // namespace kit
