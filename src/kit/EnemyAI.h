#pragma once
// An enemy's brain. It perceives the player by sight (within `sightDistance`, inside its field of
// view, with nothing solid in between), by hearing a shot or blast within `hearingRange`, or by
// being hurt; the hunt switch makes it seek the player from the start wherever it is. It pursues a
// perceived player within `pursuitRange` through its KitAgent, and attacks when the player is
// nearer than its shooting range and in front of it: zombies strike in melee (they must also be
// within arm's reach), soldiers fire aimed shots. Animations are chosen by trigger.
//
// `enemyHuntMode` and `enemyShootMode` are set by whoever creates the enemy (a spawner) and are
// applied when it starts, before anything else: HuntAtStart sets the hunt switch, the other hunt
// modes set the pursuit range (30, 60, 100 m); every shoot mode sets the shooting range
// (2, 10, 20, 50, 100 m).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kit {

enum class KelEnemyHuntMode { HuntAtStart = 0, HuntAtMeters_30 = 1, HuntAtMeters_60 = 2, HuntAtMeters_100 = 3 };
enum class KelEnemyShootMode { ShootAtMeter_2 = 0, ShootAtMeter_10 = 1, ShootAtMeter_20 = 2, ShootAtMeter_50 = 3, ShootAtMeter_100 = 4 };
enum class EnemyAttack { Melee, Shoot };

class EnemyAI : public engine::Component {
public:
    enum class State { Idle, Chase, Attack, Dead };

    // ---- set by a spawner, applied at start ----
    KelEnemyHuntMode enemyHuntMode = KelEnemyHuntMode::HuntAtStart;
    KelEnemyShootMode enemyShootMode = KelEnemyShootMode::ShootAtMeter_2;
    // False for an enemy placed by hand in a scene, which keeps the template's switch and ranges.
    bool applySpawnModes = true;

    // ---- the template's settings ----
    bool huntPlayer = false;     // the hunt switch
    float pursuitRange = 30;     // metres
    float shootingRange = 2;     // metres
    float sightDistance = 40;
    float fieldOfView = 120;     // degrees, full angle
    float hearingRange = 60;
    float inFrontDegrees = 30;   // how far off its facing the player may be for an attack
    EnemyAttack attack = EnemyAttack::Melee;
    float meleeReach = 2.2f;     // metres a melee attacker's arms reach
    float meleeDamage = 10;
    float shotDamage = 8;
    float shotSpreadDegrees = 2;
    float attackInterval = 1;    // seconds between strikes or shots
    float runSpeed = 3.5f;       // while it chases
    float turnDegreesPerSecond = 360;
    float eyeHeight = 1.6f;

    // Triggers set on the Animator of this object or below as the state changes (empty = none).
    std::string idleTrigger = "idleStart";
    std::string chaseTrigger = "run";
    std::string attackTrigger = "attack_1";
    std::string dieTrigger = "deathBack";
    std::string attackSound = "zombie_attack";  // clip played with every strike or shot

    static float huntRangeOf(KelEnemyHuntMode mode);     // 0 for HuntAtStart
    static float shootRangeOf(KelEnemyShootMode mode);

    // Heard a shot or blast at that place.
    void hearShot(engine::Vec3 where);
    // Stops for good (the character-damage component calls this at death).
    void gotDie();

    State state() const { return state_; }
    bool awareOfPlayer() const { return aware_; }
    const std::string& lastTrigger() const { return lastTrigger_; }
    int attacksMade() const { return attacks_; }
    // Whether it sees a point from its eyes now (distance, field of view, line of sight).
    bool sees(engine::Vec3 point, const engine::GameObject* target) const;

    void start() override;
    void update() override;

    const engine::OperationTable* operations() const override { return &operationTable(); }
    static const engine::OperationTable& operationTable();

private:
    void applyModes();
    void enter(State s);
    void setTrigger(const std::string& trigger);
    void faceTowards(engine::Vec3 point, float dt);
    float angleTo(engine::Vec3 point) const;
    void strike(class FpsPlayer& player);

    State state_ = State::Idle;
    bool aware_ = false;
    bool modesApplied_ = false;
    double nextAttackAt_ = 0;
    int attacks_ = 0;
    std::string lastTrigger_;
};

}  // namespace kit
