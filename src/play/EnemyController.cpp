/*
 * Runs an enemy as a small state machine, stepped by update. The first updates look for the
 * player; later ones steer the agent, pick an attack state by distance or fall back to
 * lastCharacterAnimState, and hand the result to setAnimState, which sets the trigger, movement,
 * turning and timed damage. Commands and death enter through executeEnemyCommandAPI, which changes
 * both the current and the fallback state. Shots come from a repeating timer that runs only in the
 * shooting mode.
 */
#include "play/EnemyController.h"

#include <cmath>
#include <functional>

#include <spdlog/spdlog.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "play/BulletController.h"
#include "play/EnemyDamageControl.h"

namespace forgeon::play {

namespace {

using S = CharacterAnimState;

// Guards animOf, which subtracts 1 to get its index: `none` is 0 and has no record.
bool inStateRange(S s) { return static_cast<int>(s) >= 1 && static_cast<int>(s) <= 11; }

}  // namespace

EnemyController::EnemyController() {
    // The triggers of the figures' controllers, one per state.
    static constexpr const char* kTriggers[11] = {"idleStart", "walk_1", "walk_2", "attack_1", "attack_2", "attackArmed_1",
                                                  "attackArmed_shoot", "angry", "run", "deathFront", "deathBack"};
    // Index i holds state i + 1, so "attack_1" at index 3 belongs to attack_1_Anim, which is 4.
    // The trigger list must keep the order of the enum.
    for (std::size_t i = 0; i < anims.size(); ++i) {
        anims[i].animName = kTriggers[i];
        anims[i].animTrigger = kTriggers[i];
    }
    for (S moving : {S::Walk_1_Anim, S::Walk_2_Anim, S::run_Anim}) animOf(moving).canMove = true;
}

const engine::OperationTable& EnemyController::operationTable() {
    // Two of these names are also passed as text to invokeRepeating, isInvoking and cancelInvoke,
    // so a rename has to reach those calls too.
    static const auto table = engine::OperationTable::of<EnemyController>({
        {"executeEnemyCommandAPI", &EnemyController::executeEnemyCommandAPI},
        {"gotDie", &EnemyController::gotDie},
        {"gotTestClick", &EnemyController::gotTestClick},
        {"executeShotAttack", &EnemyController::executeShotAttack},
        {"onAttackLookAtPlayerCheck", &EnemyController::onAttackLookAtPlayerCheck},
    });
    return table;
}

void EnemyController::start() {
    navMeshData.agent = gameObject().getComponent<engine::NavMeshAgent>();
    enemyDamageControl = gameObject().getComponent<EnemyDamageControl>();
    anim = gameObject().getComponent<engine::Animator>();
    if (!anim) anim = gameObject().getComponentInChildren<engine::Animator>();
    if (anim) anim->speed = 1;
    // The mask clears the top bit, so the stored hash is never negative.
    for (AnimData& a : anims) a.animHash = static_cast<int>(std::hash<std::string>{}(a.animName) & 0x7fffffff);
}

void EnemyController::update() {
    engine::NavMeshAgent* agent = navMeshData.agent;
    // Without a target the frame only looks for one; chasing starts with a later update. The same
    // path finds a new player when the handle no longer leads to an object.
    if (!navMeshData.target) {
        acquireTarget();
        return;
    }
    if (!agent || !agent->isOnNavMesh()) return;
    engine::GameObject* target = navMeshData.target.get();
    engine::GameObject& self = gameObject();
    const engine::Vec3 own = self.worldPosition(), at = target->worldPosition();
    if (smoothRotate) {
        // Closes a part of the remaining angle per frame: at a frame time of 0.01 s the factor is
        // 0.2, so 90 degrees off becomes 72. Only yaw is kept, so the enemy stays upright.
        float yaw = engine::lerpAngle(self.worldRotation().eulerAngles().y, engine::yawOf(at - own),
                                      20 * engine::Time::deltaTime());
        self.setWorldRotation(engine::Quat::euler(0, yaw, 0));
    }
    const float d = engine::Vec3::distance(own, at);
    agent->isStopped = false;
    // canMove was set by the last setAnimState, so a change of state stops or frees the agent one
    // update later. Within a distance of 1 the old destination is kept.
    if (!navMeshData.canMove) {
        agent->isStopped = true;
    } else if (d > 1) {
        navMeshData.destination = at;
        agent->setDestination(at);
    }
    if (DebugState)
        spdlog::info("enemy {}: attack {} shoot at {} state {} d {} last {}", self.name(), static_cast<int>(attackType),
                     animOf(S::attackArmed_shoot).inCaseAttackShootStartShootAtDistance,
                     static_cast<int>(characterAnimState), d, static_cast<int>(lastCharacterAnimState));
    if (attackType == AttackType::armed_shoot) {
        if (d < animOf(S::attackArmed_shoot).inCaseAttackShootStartShootAtDistance) {
            if (!isDead) {
                characterAnimState = S::attackArmed_shoot;
                // update comes here again while the player stays in range, so the check keeps a
                // single timer running. Leaving the range cancels it below.
                if (!isInvoking("executeShotAttack")) invokeRepeating("executeShotAttack", 1.0f, 5.0f);
            }
            setAnimState();
            return;
        }
        cancelInvoke("executeShotAttack");
    } else if (d < kMeleeDistance) {
        // A dead enemy keeps the death state that gotDie set, and setAnimState goes on applying
        // it.
        if (!isDead)
            characterAnimState = attackType == AttackType::hands_1   ? S::attack_1_Anim
                                 : attackType == AttackType::hands_2 ? S::attack_2_Anim
                                                                     : S::attackArmed_1;
        setAnimState();
        return;
    }
    // Returns to the last commanded or starting state once no attack applies. Example: an enemy
    // walking in Walk_2_Anim strikes at distance 1.5 and walks again at 2.5, as attacks chosen
    // here do not change lastCharacterAnimState.
    if (lastCharacterAnimState != S::none) characterAnimState = lastCharacterAnimState;
    setAnimState();
}

void EnemyController::acquireTarget() {
    engine::GameObject* player = engine::findWithTag("Player");
    if (!player) return;
    // Only MoveAtStart begins walking. Both patrol modes begin idle, where canMove is false, so
    // they stand until a command changes the state.
    const S startState = enemyMoveMode == EnemyMoveMode::MoveAtStart ? S::Walk_2_Anim : S::idleStartAnim;
    navMeshData.target = player;
    if (navMeshData.agent) navMeshData.agent->stoppingDistance = navMeshData.stopAtDistance;
    navMeshData.destination = player->worldPosition();
    if (anim) anim->setTrigger(animOf(startState).animTrigger);
    navMeshData.canMove = animOf(startState).canMove;
    // update copies this into characterAnimState when no attack applies, so the starting state
    // needs no other assignment.
    lastCharacterAnimState = startState;
}

// Undoes what the melee states and shots switch on: the look-at timer, the timed damage and the
// turning. Calling it repeatedly is harmless, as manageApplyDamage passes on only a change.
void EnemyController::calmDown() {
    cancelInvoke("onAttackLookAtPlayerCheck");
    manageApplyDamage(false);
    smoothRotate = false;
}

void EnemyController::setAnimState() {
    const S s = characterAnimState;
    if (!inStateRange(s)) return;
    AnimData& a = animOf(s);
    if (anim && !a.animTrigger.empty()) anim->setTrigger(a.animTrigger);
    navMeshData.canMove = a.canMove;
    switch (s) {
    case S::Walk_1_Anim:
    case S::Walk_2_Anim:
    case S::run_Anim:
        if (navMeshData.agent) navMeshData.agent->speed = a.walkSpeed;
        calmDown();
        break;
    case S::attack_1_Anim:
    case S::attack_2_Anim:
    case S::attackArmed_1:
        // The timer needs the same guard as the shots, since this case runs on each update spent
        // in melee range.
        if (!isInvoking("onAttackLookAtPlayerCheck")) invokeRepeating("onAttackLookAtPlayerCheck", 0.01f, 2.0f);
        manageApplyDamage(true);
        break;
    // Starts no timed damage, as the bullets are fired separately. Without calmDown, the turning
    // that executeShotAttack switched on lasts between shots.
    case S::attackArmed_shoot:
        break;
    default:
        calmDown();
        break;
    }
}

// sentApplyDamage remembers the last request, so calls repeated frame after frame reach
// EnemyDamageControl once. A stop before the first start is dropped.
void EnemyController::manageApplyDamage(bool want) {
    if (want) {
        if (sentApplyDamage) return;
        if (enemyDamageControl) enemyDamageControl->applyDamgeTimed(true);
        sentApplyDamage = true;
        sentStopApplyDamage = false;
    } else {
        if (!sentApplyDamage) return;
        if (enemyDamageControl) enemyDamageControl->applyDamgeTimed(false);
        sentApplyDamage = false;
        sentStopApplyDamage = true;
    }
}

void EnemyController::onAttackLookAtPlayerCheck() {
    if (navMeshData.target) smoothRotate = true;
}

void EnemyController::executeShotAttack() {
    // Dying does not cancel the shot timer, so this check is what keeps a dead enemy from firing.
    if (isDead) return;
    onAttackLookAtPlayerCheck();
    characterAnimState = S::attackArmed_shoot;
    fire();
}

void EnemyController::fire() {
    const engine::Template* t = runtime().resources().findTemplate(bulletTemplate);
    engine::GameObject* spawn = bulletSpawn.get();
    if (!t) return;
    // Without a spawn object the bullet starts 1.4 above the enemy's own position.
    const engine::Vec3 from = spawn ? spawn->worldPosition() : gameObject().worldPosition() + engine::Vec3{0, 1.4f, 0};
    engine::GameObject& bullet = runtime().instantiate(*t, from, engine::Quat{});
    engine::Vec3 forward = gameObject().forward();
    forward.y = 0;  // not normalised again: a tilted enemy shoots a little slower
    if (auto* body = bullet.getComponent<engine::Rigidbody>()) body->addForce(forward * kBulletForce);
    if (auto* controller = bullet.getComponent<BulletController>()) controller->removeAfter(kBulletLifetime);
}

void EnemyController::executeEnemyCommandAPI(CharacterAnimState command) {
    // Clears triggers still waiting, so an older one cannot play over the command. The new trigger
    // is set by a later setAnimState, not here.
    if (anim)
        for (const AnimData& a : anims) anim->resetTrigger(a.animTrigger);
    if (inStateRange(command)) {
        characterAnimState = command;
        navMeshData.canMove = animOf(command).canMove;
    }
    // Makes the commanded state the one update falls back to. While a living enemy is within
    // attack range, update still replaces it with the attack. A command outside 1 to 11 keeps the
    // current state but stores it as the fallback.
    lastCharacterAnimState = characterAnimState;
}

// Repeated calls do nothing. isDead stops update from choosing attacks, and the death state is
// stored as current and fallback, so it holds at any distance.
void EnemyController::gotDie() {
    if (isDead) return;
    isDead = true;
    executeEnemyCommandAPI(S::deathBack_Anim);
}

void EnemyController::onBecameInvisible() {
    // The body stays while it can be seen; a living enemy that leaves the view is kept.
    if (isDead) runtime().destroy(gameObject());
}

// Picks the command by the pressed object's name; an unknown name does nothing. "deathFront" and
// "deathBack" only play the animation here: isDead stays as it was, so a living enemy can still
// attack and is not removed when out of view.
void EnemyController::gotTestClick(engine::GameObject* pressed) {
    if (!pressed) return;
    static const std::pair<const char*, S> kCommands[] = {
        {"idleStart", S::idleStartAnim}, {"walk_1", S::Walk_1_Anim}, {"walk_2", S::Walk_2_Anim},
        {"attack_1", S::attack_1_Anim}, {"attack_2", S::attack_2_Anim}, {"attackArmed_1", S::attackArmed_1},
        {"attackArmed_shoot", S::attackArmed_shoot}, {"angry", S::angry_Anim}, {"run", S::run_Anim},
        {"deathFront", S::deathFront_Anim}, {"deathBack", S::deathBack_Anim}};
    for (const auto& [name, command] : kCommands)
        if (pressed->name() == name) {
            executeEnemyCommandAPI(command);
            return;
        }
}

}  // namespace forgeon::play
