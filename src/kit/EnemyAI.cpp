#include "kit/EnemyAI.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "kit/CharacterDamage.h"
#include "kit/FpsPlayer.h"
#include "kit/HitScan.h"
#include "kit/KitEffects.h"
#include "kit/KitAgent.h"
#include "kit/KitSound.h"
#include "kit/KitWorld.h"

namespace kit {

using engine::Vec3;

const engine::OperationTable& EnemyAI::operationTable() {
    static const auto table = engine::OperationTable::of<EnemyAI>({
        {"gotDie", &EnemyAI::gotDie},
    });
    return table;
}

float EnemyAI::huntRangeOf(KelEnemyHuntMode mode) {
    switch (mode) {
        case KelEnemyHuntMode::HuntAtStart: return 0;
        case KelEnemyHuntMode::HuntAtMeters_30: return 30;
        case KelEnemyHuntMode::HuntAtMeters_60: return 60;
        case KelEnemyHuntMode::HuntAtMeters_100: return 100;
    }
    // Reached only by a value outside the enum.
    return 0;
}

float EnemyAI::shootRangeOf(KelEnemyShootMode mode) {
    switch (mode) {
        case KelEnemyShootMode::ShootAtMeter_2: return 2;
        case KelEnemyShootMode::ShootAtMeter_10: return 10;
        case KelEnemyShootMode::ShootAtMeter_20: return 20;
        case KelEnemyShootMode::ShootAtMeter_50: return 50;
        case KelEnemyShootMode::ShootAtMeter_100: return 100;
    }
    return 100;
}

void EnemyAI::applyModes() {
    if (modesApplied_) return;
    modesApplied_ = true;
    if (!applySpawnModes) return;
    if (enemyHuntMode == KelEnemyHuntMode::HuntAtStart) {
        huntPlayer = true;
    } else {
        pursuitRange = huntRangeOf(enemyHuntMode);
        noticeRange = pursuitRange;
    }
    shootingRange = shootRangeOf(enemyShootMode);
    sightDistance = std::max({sightDistance, pursuitRange, shootingRange});
}

namespace {
// The component of type T on `owner`'s object, through `kept` while it still stands there.
template <class T>
T* keptComponent(const engine::Component& owner, engine::Handle<T>& kept) {
    T* c = kept.get();
    if (c && &c->gameObject() == &owner.gameObject()) return c;
    c = owner.getComponent<T>();
    kept = c;
    return c;
}
}  // namespace

KitAgent* EnemyAI::agent() const { return keptComponent(*this, agent_); }
CharacterDamage* EnemyAI::damage() const { return keptComponent(*this, damage_); }

void EnemyAI::start() {
    applyModes();
    engine::Random& random = engine::sceneRandom();
    pace_ = random.range(paceMin, paceMax);
    flank_ = random.value() < 0.4f ? 0.6f : 0.0f;
    if (state_ != State::Dead) setTrigger(idleTrigger);
}

void EnemyAI::hearShot(Vec3 where) {
    if (state_ == State::Dead) return;
    if (Vec3::distance(where, gameObject().worldPosition()) > hearingRange) return;
    if (!aware_) nextVoiceAt_ = 0;
    aware_ = true;
    // It goes to see where the shot came from, unless it knows better.
    if (engine::Time::timeAsDouble() - lastKnownAt_ > 0.5) {
        lastKnown_ = where;
        lastKnownAt_ = engine::Time::timeAsDouble();
        searching_ = false;
    }
}

void EnemyAI::gotDie() {
    if (state_ == State::Dead) return;
    enter(State::Dead);
    if (KitAgent* a = agent()) a->isStopped = true;
}

void EnemyAI::setTrigger(const std::string& trigger) {
    if (trigger.empty()) return;
    // Recorded even when there is no Animator to receive it.
    lastTrigger_ = trigger;
    if (auto* animator = gameObject().getComponentInChildren<engine::Animator>()) {
        // One state trigger at a time: a trigger left over from a state already left must not
        // replay it later.
        for (const std::string* t : {&idleTrigger, &chaseTrigger, &attackTrigger, &dieTrigger})
            if (!t->empty() && *t != trigger) animator->resetTrigger(*t);
        animator->setTrigger(trigger);
    }
}

void EnemyAI::enter(State s) {
    // Re-entering the current state is ignored, so update() can call this every frame without
    // restarting the animation.
    if (s == state_) return;
    state_ = s;
    switch (s) {
        case State::Idle: setTrigger(idleTrigger); break;
        case State::Chase: setTrigger(chaseTrigger); break;
        case State::Attack: setTrigger(attackTrigger); break;
        case State::Dead: setTrigger(dieTrigger); break;
    }
}

// Degrees between the facing and the point, with height ignored: facing +z, an offset of (1, 5, 1)
// flattens to (1, 0, 1) and gives 45. A point straight above or below gives 0 and so counts as in
// front.
float EnemyAI::angleTo(Vec3 point) const {
    Vec3 to = point - gameObject().worldPosition();
    to.y = 0;
    Vec3 f = gameObject().forward();
    f.y = 0;
    if (to.lengthSquared() < 1e-8f || f.lengthSquared() < 1e-8f) return 0;
    // Rounding can push the dot product just past 1, for which acos returns NaN.
    float c = std::clamp(Vec3::dot(to.normalized(), f.normalized()), -1.0f, 1.0f);
    return std::acos(c) * engine::kRadToDeg;
}

bool EnemyAI::sees(Vec3 point, const engine::GameObject* target) const {
    const Vec3 eye = gameObject().worldPosition() + Vec3{0, eyeHeight, 0};
    const Vec3 to = point - eye;
    const float d = to.length();
    if (d > sightDistance || angleTo(point) > fieldOfView * 0.5f) return false;
    auto hit = KitWorld::raycast(eye, to, d, kSolidLayers, &gameObject());
    return !hit || KitWorld::isWithin(hit->object, target);
}

bool EnemyAI::seesPlayer(const FpsPlayer& player) {
    const double now = engine::Time::timeAsDouble();
    if (nextSightCheckAt_ < 0) nextSightCheckAt_ = now + engine::sceneRandom().range(0.0f, kSightCheckSeconds);
    if (now + 1e-9 >= nextSightCheckAt_) {
        sawPlayer_ = sees(player.eyePosition(), &player.body());
        if (sawPlayer_) seenAt_ = player.body().worldPosition();
        nextSightCheckAt_ = now + kSightCheckSeconds;
    }
    return sawPlayer_;
}

void EnemyAI::faceTowards(Vec3 point, float dt) {
    Vec3 to = point - gameObject().worldPosition();
    if (to.x * to.x + to.z * to.z < 1e-6f) return;
    float want = std::atan2(to.x, to.z) * engine::kRadToDeg;
    float have = gameObject().worldRotation().eulerAngles().y;
    // Takes the shorter way round: from 170 to -170 the raw difference is -340, which becomes a
    // turn of 20.
    float diff = std::remainder(want - have, 360.0f);
    float stepDeg = turnDegreesPerSecond * dt;
    float turned = have + std::clamp(diff, -stepDeg, stepDeg);
    // Built from the yaw alone, so any pitch or roll is dropped and the enemy stays upright.
    gameObject().setWorldRotation(engine::Quat::angleAxis(turned, Vec3::up()));
}

void EnemyAI::strike(FpsPlayer& player) {
    ++attacks_;
    KitSound::play(gameObject(), attackSound);
    if (attack == EnemyAttack::Melee) {
        player.applyDamageFrom(meleeDamage, gameObject().worldPosition());
        return;
    }
    // An aimed shot at the chest, straying by the spread; it may hit cover instead.
    const Vec3 eye = gameObject().worldPosition() + Vec3{0, eyeHeight, 0};
    const Vec3 chest = player.body().worldPosition() + Vec3{0, player.height * 0.6f, 0};
    Vec3 aim = HitScan::stray(chest - eye, shotSpreadDegrees, engine::sceneRandom());
    // The flash at the rifle's muzzle, in front of the chest, turned along the shot.
    const Vec3 muzzle = eye + Vec3{0, -0.25f, 0} + aim.normalized() * 0.7f;
    effects::spawn(effects::kMuzzleFlash, muzzle, nullptr, engine::Quat::lookRotation(aim.normalized()));
    HitScan::shoot(muzzle, aim, shootingRange + 5, shotDamage, &gameObject());
}

// A groan or a shout when it notices the player, then now and then while it chases; the moments
// vary per enemy, so a crowd does not call in chorus.
void EnemyAI::voice() {
    const double now = engine::Time::timeAsDouble();
    if (now + 1e-9 < nextVoiceAt_) return;
    KitSound::play(gameObject(), alertSound, 0.8f);
    nextVoiceAt_ = alertRepeatSeconds > 0 ? now + alertRepeatSeconds * engine::sceneRandom().range(0.7f, 1.5f)
                                          : std::numeric_limits<double>::infinity();
}

void EnemyAI::update() {
    applyModes();
    if (state_ == State::Dead) return;
    KitAgent* agent = this->agent();
    FpsPlayer* player = FpsPlayer::find();
    if (!player || player->isDead()) {
        if (agent) agent->isStopped = true;
        enter(State::Idle);
        return;
    }
    const double now = engine::Time::timeAsDouble();
    const Vec3 there = player->body().worldPosition();
    Vec3 flat = there - gameObject().worldPosition();
    flat.y = 0;
    const float d = flat.length();

    // What it knows of the player now: where it stands, while it is hunted, near, seen or just hit
    // this one; otherwise only the last place it was known to be (or a shot was heard).
    CharacterDamage* self = damage();
    const int hits = self ? self->hitsTaken() : 0;
    const bool hurtNow = hits > hitsSeen_;
    hitsSeen_ = hits;
    const bool senses = huntPlayer || hurtNow || d <= noticeRange;
    const bool knows = senses || seesPlayer(*player);
    if (knows) {
        if (!aware_) nextVoiceAt_ = 0;
        aware_ = true;
        lastKnown_ = senses ? there : seenAt_;  // where it saw the player at its last look
        lastKnownAt_ = now;
        searching_ = false;
    }
    const bool pursue = aware_ && (huntPlayer || d <= pursuitRange);
    if (!pursue) {
        if (agent) agent->isStopped = true;
        enter(State::Idle);
        return;
    }
    // A player lost from view for a moment is still where it went; after that it is searched for.
    if (!knows && now - lastKnownAt_ > kMemorySeconds) {
        search(now);
        return;
    }
    const Vec3 target = lastKnown_;
    Vec3 toTarget = target - gameObject().worldPosition();
    toTarget.y = 0;
    if (attack == EnemyAttack::Melee)
        meleeStep(*player, target, toTarget.length(), now);
    else
        soldierStep(*player, target, toTarget.length(), now, hurtNow);
}

}  // namespace kit
