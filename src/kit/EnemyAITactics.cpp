// How enemies fight once they pursue the player: zombies close in at their own pace from a side
// of their own and lunge; soldiers take cover, look out to fire, flank and fall back when hurt;
// both search the last place they knew the player at.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "kit/CoverPoints.h"
#include "kit/EnemyAI.h"
#include "kit/FpsPlayer.h"
#include "kit/KitAgent.h"

namespace kit {

using engine::Vec3;

namespace {
constexpr float kSurroundFrom = 8;      // metres from the player at which a zombie picks its side
constexpr float kSurroundSpread = 75;   // degrees either side of the way it came
constexpr double kLungeSeconds = 0.35;
constexpr double kLungeRest = 2.5;
constexpr float kArrived = 1.0f;  // the agent stops half a metre short, and the mesh keeps off walls
constexpr double kCoverCheckSeconds = 1;

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

void EnemyAI::moveTo(Vec3 where, float speed) {
    if (KitAgent* a = agent()) {
        a->isStopped = false;
        a->speed = speed;
        a->setDestination(where);
    }
}

void EnemyAI::stand() {
    if (KitAgent* a = agent()) a->isStopped = true;
}

bool EnemyAI::attackStep(FpsPlayer& player, float reach, double now) {
    const Vec3 there = player.body().worldPosition();
    const float d = flat(there - gameObject().worldPosition()).length();
    if (d >= reach) return false;
    stand();
    if (state_ != State::Attack) nextAttackAt_ = now + attackInterval * 0.5;  // a short wind-up first
    enter(State::Attack);
    const bool canStrike =
        angleTo(there) <= inFrontDegrees && (attack == EnemyAttack::Melee || seesPlayer(player));
    if (canStrike && now + 1e-9 >= nextAttackAt_) {
        strike(player);
        nextAttackAt_ = now + attackInterval;
    }
    return true;
}

// The point a zombie heads for once near: beside the player on its own side, so a crowd closes
// in from around the player rather than in a file.
Vec3 EnemyAI::surroundPoint(Vec3 playerFeet) const {
    const float rad = surroundBearing_ * engine::kDegToRad;
    const float ring = std::min(shootingRange, meleeReach) * 0.6f;
    return playerFeet + Vec3{std::sin(rad), 0, std::cos(rad)} * ring;
}

void EnemyAI::meleeStep(FpsPlayer& player, Vec3 target, float distance, double now) {
    const float dt = engine::Time::deltaTime();
    faceTowards(target, dt);
    if (attackStep(player, std::min(shootingRange, meleeReach), now)) return;
    enter(State::Chase);
    voice();
    if (distance < kSurroundFrom && !surroundChosen_) {
        const Vec3 from = flat(gameObject().worldPosition() - target);
        const float came = std::atan2(from.x, from.z) * engine::kRadToDeg;
        surroundBearing_ = came + engine::sceneRandom().range(-kSurroundSpread, kSurroundSpread);
        surroundChosen_ = true;
    } else if (distance > kSurroundFrom * 1.5f) {
        surroundChosen_ = false;
    }
    if (distance < lungeRange && now >= lungeReadyAt_) {
        lungeUntil_ = now + kLungeSeconds;
        lungeReadyAt_ = now + kLungeRest;
    }
    const float speed = runSpeed * pace_ * (now < lungeUntil_ ? lungeSpeedFactor : 1.0f);
    moveTo(surroundChosen_ ? surroundPoint(target) : target, speed);
}

void EnemyAI::soldierStep(FpsPlayer& player, Vec3 target, float distance, double now, bool hurtNow) {
    const float dt = engine::Time::deltaTime();
    const Vec3 here = gameObject().worldPosition();
    const Vec3 threatEye = target + Vec3{0, player.eyeHeight, 0};
    if (distance >= shootingRange) {
        tactic_ = Tactic::Advance;
        faceTowards(target, dt);
        enter(State::Chase);
        voice();
        moveTo(target, runSpeed * pace_);
        return;
    }
    if (useCover && (hurtNow || tactic_ == Tactic::Advance)) {
        // In range: find cover (a hit sends it farther back, for a while).
        const float fartherThan = hurtNow ? distance + 4 : 0;
        if (auto cover = CoverPoints::ofScene().choose(here, threatEye, coverSearchRadius, fartherThan, flank_)) {
            coverPoint_ = cover->point;
            peekPoint_ = cover->peekPoint;
            tactic_ = Tactic::ToCover;
            if (hurtNow) hideUntil_ = now + hurtHideSeconds;
        } else if (tactic_ == Tactic::Advance) {
            tactic_ = Tactic::StandAndShoot;
        }
        nextCoverCheckAt_ = now + kCoverCheckSeconds;
    }
    switch (tactic_) {
        case Tactic::Advance:
        case Tactic::StandAndShoot:
            faceTowards(target, dt);
            if (!attackStep(player, shootingRange, now)) moveTo(target, runSpeed * pace_);
            return;
        case Tactic::ToCover:
            enter(State::Chase);
            moveTo(coverPoint_, runSpeed * pace_ * 1.2f);
            faceTowards(coverPoint_, dt);
            if (flat(coverPoint_ - here).length() < kArrived) {
                tactic_ = Tactic::InCover;
                peekAt_ = std::max(hideUntil_, now + engine::sceneRandom().range(1.0f, 2.5f));
            }
            return;
        case Tactic::InCover:
            stand();
            enter(State::Idle);
            faceTowards(target, dt);
            if (now >= nextCoverCheckAt_) {
                nextCoverCheckAt_ = now + kCoverCheckSeconds;
                if (!CoverPoints::hides(coverPoint_, threatEye)) tactic_ = Tactic::Advance;  // flanked: move
            }
            if (now >= peekAt_) {
                tactic_ = Tactic::Peek;
                peekEndsAt_ = now + peekSeconds;
            }
            return;
        case Tactic::Peek: {
            faceTowards(target, dt);
            if (flat(peekPoint_ - here).length() > kArrived) {
                moveTo(peekPoint_, runSpeed * pace_);
                if (state_ != State::Attack) enter(State::Chase);
            } else if (!attackStep(player, shootingRange, now)) {
                stand();
            }
            if (now >= peekEndsAt_) {
                tactic_ = Tactic::ToCover;
                hideUntil_ = now + engine::sceneRandom().range(2.0f, 3.5f);
            }
            return;
        }
    }
}

void EnemyAI::search(double now) {
    if (!searching_) {
        searching_ = true;
        searchUntil_ = now + searchSeconds;
        nextLookRoundAt_ = 0;
        tactic_ = Tactic::Advance;
        moveTo(lastKnown_, runSpeed * pace_ * 0.7f);
        enter(State::Chase);
        return;
    }
    if (now >= searchUntil_) {
        // Lost: it stands where it got to until it notices the player again.
        searching_ = false;
        aware_ = false;
        stand();
        enter(State::Idle);
        return;
    }
    KitAgent* agent = this->agent();
    const bool arrived = !agent || !agent->hasDestination() || agent->remainingDistance() < 1.2f;
    if (arrived && now >= nextLookRoundAt_) {
        // A look round: a few steps to a place near where the player was.
        engine::Random& random = engine::sceneRandom();
        const float angle = random.range(0.0f, 2 * engine::kPi);
        const float r = random.range(2.0f, 5.0f);
        moveTo(lastKnown_ + Vec3{std::sin(angle) * r, 0, std::cos(angle) * r}, runSpeed * pace_ * 0.5f);
        nextLookRoundAt_ = now + 2.5;
    }
    faceTowards(agent && agent->hasDestination() ? agent->destination() : lastKnown_, engine::Time::deltaTime());
}

}  // namespace kit
