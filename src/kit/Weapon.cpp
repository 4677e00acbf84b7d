/*
 * Carries out firing and reloading on the game clock. fire() turns away a press that cannot shoot,
 * then spends one round, sends out the pellets and records the shot in the fight tally. A reload
 * only starts a timer: the rounds move in tick() once the time has passed, so the magazine stays
 * as it was until someone calls tick().
 */
#include "kit/Weapon.h"

#include "kit/KitEffects.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "kit/CharacterDamage.h"
#include "kit/FightTally.h"
#include "kit/HitScan.h"
#include "kit/KitSound.h"

namespace kit {

Weapon::FireResult Weapon::fire(engine::Vec3 origin, engine::Vec3 aim, const engine::GameObject* shooter) {
    if (!owned) return FireResult::NotOwned;
    // Finishes a reload that is due, so its rounds can be fired in this same call.
    tick();
    if (reloading_) return FireResult::Reloading;
    const double now = engine::Time::timeAsDouble();
    // The small margin keeps rounding from holding back a shot that is due exactly now. At
    // fireRate 4, shots are 0.25 seconds apart.
    if (now + 1e-9 < nextShotAt_) return FireResult::TooSoon;
    if (roundsInMagazine <= 0) {
        reload();
        if (reloading_) return FireResult::Reloading;
        KitSound::play(gameObject(), emptySound);
        nextShotAt_ = now + 1.0 / std::max(fireRate, 0.01f);  // one click per trigger pull, not per frame
        return FireResult::Empty;
    }
    --roundsInMagazine;
    ++shots_;
    nextShotAt_ = now + 1.0 / std::max(fireRate, 0.01f);
    bool struckCharacter = false;
    for (int i = 0; i < std::max(pellets, 1); ++i) {
        const auto hit =
            HitScan::shoot(origin, HitScan::stray(aim, spreadDegrees, engine::sceneRandom()), range, damage, shooter);
        // A flag rather than a count: a shot with several pellets on target still adds one to
        // shotsHit.
        if (hit && hit->object != nullptr && hit->object->getComponentInParent<CharacterDamage>() != nullptr)
            struckCharacter = true;
    }
    FightTally& tally = FightTally::current();
    ++tally.shotsFired;
    if (struckCharacter) ++tally.shotsHit;
    HitScan::announceShot(origin);
    KitSound::play(gameObject(), shotSound);
    effects::spawn(effects::kMuzzleFlash, gameObject().worldPosition() + gameObject().forward() * 0.3f, &gameObject(),
                   gameObject().worldRotation());
    if (roundsInMagazine == 0) reload();
    return FireResult::Fired;
}

bool Weapon::reload() {
    if (reloading_ || roundsInMagazine >= magazineSize || ammunition <= 0) return false;
    reloading_ = true;
    KitSound::play(gameObject(), reloadSound);
    reloadDoneAt_ = engine::Time::timeAsDouble() + reloadSeconds;
    return true;
}

void Weapon::tick() {
    if (!reloading_ || engine::Time::timeAsDouble() + 1e-9 < reloadDoneAt_) return;
    reloading_ = false;
    // A magazine of 12 holding 5, with 4 in reserve, takes all 4 and ends at 9 with none left.
    const int moved = std::min(magazineSize - roundsInMagazine, ammunition);
    roundsInMagazine += moved;
    ammunition -= moved;
}

}  // namespace kit
