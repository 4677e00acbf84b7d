/*
 * Runs an enemy as four states, idle, chase, attack and dead, re-evaluated once per frame in
 * update(). Awareness of the player is latched first, then the flat distance picks the state.
 * State changes go through enter(), which also fires the matching animator trigger. Walking is
 * left to the KitAgent, which is stopped outside the chase, while turning and striking happen
 * here. Dead is final: update(), hearShot() and gotDie() all return at once in that state.
 */
#include "kit/EnemyAI.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "kit/CharacterDamage.h"
#include "kit/FpsPlayer.h"
#include "kit/HitScan.h"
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

// Called from start() and from update(), so the modes are in force whichever runs first. The flag
// lets only the first call act; changing a mode later has no effect. HuntAtStart leaves
// pursuitRange as it was, and the other hunt modes leave huntPlayer as it was.
void EnemyAI::applyModes() {
    if (modesApplied_) return;
    modesApplied_ = true;
    if (!applySpawnModes) return;
    if (enemyHuntMode == KelEnemyHuntMode::HuntAtStart)
        huntPlayer = true;
    else
        pursuitRange = huntRangeOf(enemyHuntMode);
    shootingRange = shootRangeOf(enemyShootMode);
}

void EnemyAI::start() {
    applyModes();
    // The state begins as Idle, so enter(Idle) would return early and set no trigger; it is set
    // directly instead.
    if (state_ != State::Dead) setTrigger(idleTrigger);
}

void EnemyAI::hearShot(Vec3 where) {
    if (state_ == State::Dead) return;
    // Only marks the enemy aware. The next update() decides whether the player is also near enough
    // to pursue. Height counts in this distance, unlike in update().
    if (Vec3::distance(where, gameObject().worldPosition()) <= hearingRange) aware_ = true;
}

void EnemyAI::gotDie() {
    if (state_ == State::Dead) return;
    enter(State::Dead);
    // update() does nothing once the enemy is dead, so the agent has to be stopped here or it
    // would keep its last destination.
    if (auto* agent = getComponent<KitAgent>()) agent->isStopped = true;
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
    // The field of view is a full angle, so 120 allows 60 degrees to either side.
    if (d > sightDistance || angleTo(point) > fieldOfView * 0.5f) return false;
    auto hit = KitWorld::raycast(eye, to, d, kSolidLayers | engine::layers::Character, &gameObject());
    // A ray that meets nothing is a clear view, and so is one whose first hit belongs to the
    // target.
    return !hit || KitWorld::isWithin(hit->object, target);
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
    // Melee damage needs no ray; update() has already checked reach and angle.
    if (attack == EnemyAttack::Melee) {
        player.applyDamage(meleeDamage);
        return;
    }
    // An aimed shot at the chest, straying by the spread; it may hit cover instead.
    const Vec3 eye = gameObject().worldPosition() + Vec3{0, eyeHeight, 0};
    const Vec3 chest = player.body().worldPosition() + Vec3{0, player.height * 0.6f, 0};
    Vec3 aim = HitScan::stray(chest - eye, shotSpreadDegrees, engine::sceneRandom());
    // Reach is measured along the ground, but the shot runs from eye to chest and can be longer,
    // hence the extra 5 metres.
    HitScan::shoot(eye, aim, shootingRange + 5, shotDamage, &gameObject());
}

void EnemyAI::update() {
    applyModes();
    if (state_ == State::Dead) return;
    KitAgent* agent = getComponent<KitAgent>();
    FpsPlayer* player = FpsPlayer::find();
    const float dt = engine::Time::deltaTime();
    if (!player || player->isDead()) {
        if (agent) agent->isStopped = true;
        enter(State::Idle);
        return;
    }
    const Vec3 here = gameObject().worldPosition();
    const Vec3 there = player->body().worldPosition();
    Vec3 flat = there - here;
    flat.y = 0;
    const float d = flat.length();
    const Vec3 playerEyes = player->eyePosition();

    if (!aware_) {
        auto* self = getComponent<CharacterDamage>();
        // Ordered so that the sight ray is cast only when the cheaper tests fail. Once set,
        // awareness is not cleared here, even if the player hides.
        if (huntPlayer || (self && self->hitsTaken() > 0) || sees(playerEyes, &player->body())) aware_ = true;
    }
    // An aware enemy still idles beyond its pursuit range. With a range of 30, a shot heard from
    // 50 metres away starts the chase only once the player is within 30, with no new sighting
    // needed.
    const bool pursue = aware_ && (huntPlayer || d <= pursuitRange);
    if (!pursue) {
        if (agent) agent->isStopped = true;
        enter(State::Idle);
        return;
    }

    const float reach = attack == EnemyAttack::Melee ? std::min(shootingRange, meleeReach) : shootingRange;
    const bool inReach = d < reach;
    // The angle is taken before this frame's turn, so an enemy facing away must first turn round
    // over some frames.
    const bool canStrike = inReach && angleTo(there) <= inFrontDegrees &&
                           (attack == EnemyAttack::Melee || sees(playerEyes, &player->body()));
    faceTowards(there, dt);
    if (inReach) {
        if (agent) agent->isStopped = true;
        // Set only on entering the attack, so staying in reach does not postpone the strike. With
        // an interval of 1 the first comes after 0.5 seconds; leaving reach and returning starts
        // the wait again.
        if (state_ != State::Attack) {
            // A first strike after a short wind-up, then one per interval.
            nextAttackAt_ = engine::Time::timeAsDouble() + attackInterval * 0.5;
        }
        enter(State::Attack);
        // The tiny allowance keeps rounding in the summed time from delaying a strike by a frame.
        // If the strike is due but not possible, it happens on the first frame that allows it.
        if (canStrike && engine::Time::timeAsDouble() + 1e-9 >= nextAttackAt_) {
            strike(*player);
            nextAttackAt_ = engine::Time::timeAsDouble() + attackInterval;
        }
        return;
    }
    enter(State::Chase);
    if (agent) {
        agent->isStopped = false;
        agent->speed = runSpeed;
        agent->setDestination(there);
    }
}

}  // namespace kit
