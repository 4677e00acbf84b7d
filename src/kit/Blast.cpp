/*
 * Deals an explosion's damage at once, inside the call to explode. The effect and sound start
 * first, then living characters, the player and unexploded barrels are visited in turn, and
 * enemies are told last. Distances go through damageAt, and only a target with an amount above 0
 * is hit and counted.
 */
#include "kit/Blast.h"

#include "kit/KitEffects.h"
#include "kit/KitSound.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "kit/CharacterDamage.h"
#include "kit/ExplosiveBarrel.h"
#include "kit/FpsPlayer.h"
#include "kit/HitScan.h"
#include "kit/KitWorld.h"

namespace kit {

float Blast::damageAt(float distance, float radius, float damage) {
    // Written as a negation so that a NaN radius is refused along with zero and negative ones; the
    // division below never sees them.
    if (!(radius > 0) || distance >= radius) return 0;
    // With radius 5 and damage 100, a distance of 2 gives 100 * (1 - 0.4) = 60.
    return damage * (1.0f - std::max(distance, 0.0f) / radius);
}

int Blast::explode(engine::Vec3 centre, float radius, float damage, const engine::GameObject* source,
                   std::string_view sound) {
    spdlog::info("kit: explosion at {:.1f} {:.1f} {:.1f}", centre.x, centre.y, centre.z);
    effects::spawn(effects::kExplosion, centre);
    KitSound::playAt(centre, sound);
    int hurt = 0;
    // Distances to the middle of a standing body rather than to its feet.
    const engine::Vec3 bodyMiddle{0, 0.9f, 0};
    for (CharacterDamage* c : engine::findObjectsOfType<CharacterDamage>()) {
        if (!c->isAlive() || KitWorld::isWithin(&c->gameObject(), source)) continue;
        float d = engine::Vec3::distance(c->gameObject().worldPosition() + bodyMiddle, centre);
        if (float amount = damageAt(d, radius, damage); amount > 0) {
            c->ApplyDamage(amount);
            // Sent after the hit points have dropped, under a name CharacterDamage does not
            // register, so the amount is not taken off twice.
            c->gameObject().sendMessage("ApplyReceivedDamage", amount);
            ++hurt;
        }
    }
    if (FpsPlayer* p = FpsPlayer::find()) {
        float d = engine::Vec3::distance(p->body().worldPosition() + bodyMiddle, centre);
        if (float amount = damageAt(d, radius, damage); amount > 0) {
            p->applyDamageFrom(amount, centre);
            ++hurt;
        }
    }
    for (ExplosiveBarrel* b : engine::findObjectsOfType<ExplosiveBarrel>()) {
        if (b->exploded() || KitWorld::isWithin(&b->gameObject(), source)) continue;
        // Measured from the barrel's own position, without the offset used for standing bodies.
        float d = engine::Vec3::distance(b->gameObject().worldPosition(), centre);
        if (float amount = damageAt(d, radius, damage); amount > 0) {
            b->takeHit(amount);
            ++hurt;
        }
    }
    HitScan::announceShot(centre);
    return hurt;
}

}  // namespace kit
