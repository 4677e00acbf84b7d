/*
 * Resolves a shot within one call: the ray finds what is in the way, a streak is drawn to the hit
 * or to full range, then the mark, the sound and the damage follow at the hit. deliverDamage gives
 * the amount to one kind of receiver and needs no ray of its own. shoot neither spreads its
 * direction nor alerts enemies, so a caller that wants either uses stray before it and
 * announceShot beside it.
 */
#include "kit/HitScan.h"

#include "kit/KitEffects.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "kit/CharacterDamage.h"
#include "kit/EnemyAI.h"
#include "kit/ExplosiveBarrel.h"
#include "kit/FpsPlayer.h"
#include "kit/KitSound.h"

namespace kit {

namespace {

// A streak along the shot's path, from a little ahead of the muzzle to what it hit.
void showTracer(engine::Vec3 origin, engine::Vec3 direction, float length) {
    constexpr float kMuzzleGap = 1.5f;
    // Keeps the stretched length above zero: a hit at 1.2 m draws no streak, one at 10 m draws 8.5
    // m of it.
    if (length <= kMuzzleGap) return;
    const engine::Vec3 d = direction.normalized();
    if (engine::GameObject* tracer =
            effects::spawn(effects::kTracer, origin + d * kMuzzleGap, nullptr, engine::Quat::lookRotation(d)))
        if (auto* timed = tracer->getComponent<TimedEffect>()) timed->baseScale = {1, 1, length - kMuzzleGap};
}

}  // namespace

std::optional<RayHit> HitScan::shoot(engine::Vec3 origin, engine::Vec3 direction, float range, float damage,
                                     const engine::GameObject* shooter) {
    auto hit = KitWorld::raycast(origin, direction, range, kShotLayers, shooter);
    showTracer(origin, direction, hit ? hit->distance : range);
    if (hit && hit->object) {
        const bool flesh = hit->object->getComponentInParent<CharacterDamage>() || FpsPlayer::of(*hit->object);
        effects::spawn(flesh ? effects::kBlood : effects::kDust, hit->point);
        KitSound::playAt(hit->point, flesh ? "hit_flesh" : "hit_ground", 0.7f);
        deliverDamage(*hit->object, damage, origin);
    }
    return hit;
}

void HitScan::deliverDamage(engine::GameObject& hit, float damage, engine::Vec3 from) {
    // The first match returns, so the order decides who pays. A character's message goes to the
    // object holding the CharacterDamage; the last line sends it to the struck object itself.
    if (auto* body = hit.getComponentInParent<CharacterDamage>()) {
        body->ApplyDamage(damage);
        body->gameObject().sendMessage("ApplyReceivedDamage", damage);
        return;
    }
    if (auto* player = FpsPlayer::of(hit)) {
        player->applyDamageFrom(damage, from);
        return;
    }
    if (auto* barrel = hit.getComponentInParent<ExplosiveBarrel>()) {
        barrel->takeHit(damage);
        return;
    }
    hit.sendMessage("ApplyReceivedDamage", damage);
}

engine::Vec3 HitScan::stray(engine::Vec3 aim, float spreadDegrees, engine::Random& random) {
    engine::Vec3 f = aim.normalized();
    // Negated so that NaN, like zero or a negative spread, returns the plain aim.
    if (!(spreadDegrees > 0)) return f;
    // Two axes across the aim.
    engine::Vec3 helper = std::fabs(f.y) < 0.99f ? engine::Vec3::up() : engine::Vec3::right();
    // The helper axis changes within about 8 degrees of vertical, where a cross product with up
    // would shrink towards zero.
    engine::Vec3 right = engine::Vec3::cross(helper, f).normalized();
    engine::Vec3 up = engine::Vec3::cross(f, right);
    // Without the square root the shots would crowd the centre: a random value of 0.25 gives half
    // the full radius, which encloses a quarter of the disc.
    const float radius = std::tan(spreadDegrees * engine::kDegToRad) * std::sqrt(random.value());
    const float angle = random.range(0.0f, 2.0f * engine::kPi);
    return (f + right * (radius * std::cos(angle)) + up * (radius * std::sin(angle))).normalized();
}

void HitScan::announceShot(engine::Vec3 where) {
    for (EnemyAI* ai : engine::findObjectsOfType<EnemyAI>()) ai->hearShot(where);
}

}  // namespace kit
