#pragma once
// An enemy brain over eleven animations: it takes the player as its target, chases it on the
// navigation mesh, turns towards it while attacking, strikes in melee range or fires bullets from
// its shooting distance, and plays its death. It drives the animation controller by triggers and
// the navigation agent by destination, speed and stop switch, and starts and stops the timed
// damage of EnemyDamageControl (edge-triggered).

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace forgeon::play {

class EnemyDamageControl;

enum class CharacterAnimState {
    none = 0, idleStartAnim = 1, Walk_1_Anim = 2, Walk_2_Anim = 3, attack_1_Anim = 4, attack_2_Anim = 5,
    attackArmed_1 = 6, attackArmed_shoot = 7, angry_Anim = 8, run_Anim = 9, deathFront_Anim = 10, deathBack_Anim = 11,
};
enum class AttackType { hands_1 = 0, hands_2 = 1, armed_1 = 2, armed_shoot = 3 };
enum class EnemyMoveMode { PatrolNeverMove = 0, PatrolMoveAtDistance = 1, MoveAtStart = 2 };

struct AnimData {
    std::string animName;
    std::string animTrigger;
    int animHash = 0;
    bool canMove = false;
    float walkSpeed = 1.5f;
    float runSpeed = 2;  // not read: the running state also walks at walkSpeed
    bool isShootAnim = false;
    float inCaseAttackStopAtDistance = 1.5f;
    bool inCaseAttackCanShootWhileMoving = true;
    float inCaseAttackShootStartShootAtDistance = 200;
};

struct NavMeshData {
    float stopAtDistance = 0.5f;
    engine::NavMeshAgent* agent = nullptr;
    engine::ObjectHandle target;
    engine::Vec3 destination;
    bool canMove = false;
};

class EnemyController : public engine::Component {
public:
    CharacterAnimState characterAnimState = CharacterAnimState::idleStartAnim;
    AttackType attackType = AttackType::hands_1;
    EnemyMoveMode enemyMoveMode = EnemyMoveMode::MoveAtStart;
    float moveAtDistanceInCasePatrolMoveAtDistance = 50;  // not read
    NavMeshData navMeshData;
    // One record per state 1..11, in the order of CharacterAnimState.
    std::array<AnimData, 11> anims;
    CharacterAnimState lastCharacterAnimState = CharacterAnimState::none;
    EnemyDamageControl* enemyDamageControl = nullptr;
    std::string bulletTemplate;
    engine::ObjectHandle bulletSpawn;
    engine::Animator* anim = nullptr;
    bool DebugState = false;
    bool isDead = false;
    bool smoothRotate = false;
    bool sentApplyDamage = false;
    bool sentStopApplyDamage = false;

    static constexpr float kBulletForce = 1000;
    static constexpr float kBulletLifetime = 5;
    static constexpr float kMeleeDistance = 2;

    EnemyController();
    AnimData& animOf(CharacterAnimState s) { return anims[static_cast<std::size_t>(s) - 1]; }

    void start() override;
    void update() override;
    void onBecameInvisible() override;

    void executeEnemyCommandAPI(CharacterAnimState command);
    void gotDie();
    void gotTestClick(engine::GameObject* pressed);
    void executeShotAttack();
    void onAttackLookAtPlayerCheck();

    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }

private:
    void acquireTarget();
    void setAnimState();
    void calmDown();
    void manageApplyDamage(bool want);
    void fire();
};

}  // namespace forgeon::play
