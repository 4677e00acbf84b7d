#pragma once
// An enemy's brain. It perceives the player by sight (within `sightDistance`, inside its field of
// view, with nothing solid in between), by hearing a shot or blast within `hearingRange`, by
// being hurt, or, for an enemy given a hunt distance, by the player coming within that distance;
// the hunt switch makes it seek the player from the start wherever it is. It pursues a perceived
// player within `pursuitRange` through its KitAgent, and attacks when the player is nearer than its
// shooting range and in front of it: zombies strike in melee (they must also be within arm's
// reach), soldiers fire aimed shots. Animations are chosen by trigger.
//
// `enemyHuntMode` and `enemyShootMode` are set by whoever creates the enemy (a spawner) and are
// applied when it starts, before anything else: HuntAtStart sets the hunt switch, the other hunt
// modes set the pursuit range (30, 60, 100 m) and notice the player within it; every shoot mode
// sets the shooting range (2, 10, 20, 50, 100 m). Sight reaches at least as far as both ranges, so
// a rifleman fires from the distance the level gives it.
//
// Zombies come at their own pace, spread round the player and lunge; soldiers take cover behind
// the scene's obstacles, look out to fire, flank and fall back when hurt. An enemy that loses the
// player searches the last place it knew it at. Every random choice draws from the scene's
// generator, so a run is the same every time.
//
// Sight looks through other characters (a crowd does not hide the player) and is checked ten
// times a second, each enemy at its own moment of the tenth, so a crowd spreads the ray casts.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace kit {

class CharacterDamage;
class KitAgent;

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
    // Zombies: each walks at its own pace (runSpeed times a factor drawn between these), closes
    // in on the player from a side of its own, and lunges at it from `lungeRange`.
    float paceMin = 0.85f, paceMax = 1.2f;
    float lungeRange = 4;
    float lungeSpeedFactor = 1.8f;
    // Soldiers: they take cover within `coverSearchRadius` when the player is in range, look out
    // to fire for `peekSeconds` now and then, some work round the side, and a hit sends them to
    // cover farther back for `hurtHideSeconds`.
    bool useCover = true;
    float coverSearchRadius = 14;
    float peekSeconds = 1.8f;
    float hurtHideSeconds = 4;
    // How long it searches the last place it knew the player at before it gives up.
    float searchSeconds = 8;
    // Within this distance the player is noticed without being seen (0 = only by the senses above).
    float noticeRange = 0;
    static constexpr float kSightCheckSeconds = 0.1f;
    static constexpr double kMemorySeconds = 3;  // a player out of sight is still where it went

    // Triggers set on the Animator of this object or below as the state changes (empty = none).
    std::string idleTrigger = "idleStart";
    std::string chaseTrigger = "run";
    std::string attackTrigger = "attack_1";
    std::string dieTrigger = "deathBack";
    std::string attackSound = "zombie_attack";  // clip played with every strike or shot
    std::string alertSound = "zombie_groan";    // when it notices the player, and now and then in a chase
    float alertRepeatSeconds = 6;               // about this often in a chase (0 = only when it notices)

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
    // This enemy's own parts, looked up once and kept while they live (every frame asks).
    KitAgent* agent() const;
    CharacterDamage* damage() const;
    mutable engine::Handle<KitAgent> agent_;
    mutable engine::Handle<CharacterDamage> damage_;

    void applyModes();
    void enter(State s);
    void setTrigger(const std::string& trigger);
    void faceTowards(engine::Vec3 point, float dt);
    float angleTo(engine::Vec3 point) const;
    void strike(class FpsPlayer& player);
    // Whether it saw the player at the last of its staggered sight checks.
    bool seesPlayer(const class FpsPlayer& player);

    State state_ = State::Idle;
    bool aware_ = false;
    bool modesApplied_ = false;
    double nextAttackAt_ = 0;
    int attacks_ = 0;
    std::string lastTrigger_;
    void voice();
    // ---- tactics (EnemyAITactics.cpp) ----
    // `target` is where it believes the player stands, `distance` how far that is.
    void meleeStep(class FpsPlayer& player, engine::Vec3 target, float distance, double now);
    void soldierStep(FpsPlayer& player, engine::Vec3 target, float distance, double now, bool hurtNow);
    // Strikes or fires while the player is in reach; returns whether it is.
    bool attackStep(FpsPlayer& player, float reach, double now);
    void moveTo(engine::Vec3 where, float speed);
    void stand();
    // Goes to where the player was last known and looks round there; gives up (forgets the
    // player) after `searchSeconds`.
    void search(double now);
    engine::Vec3 surroundPoint(engine::Vec3 playerFeet) const;

    bool sawPlayer_ = false;
    engine::Vec3 seenAt_;
    double nextVoiceAt_ = 0;
    int hitsSeen_ = 0;
    engine::Vec3 lastKnown_;
    double lastKnownAt_ = -1;
    bool searching_ = false;
    double searchUntil_ = 0;
    double nextLookRoundAt_ = 0;
    // Zombies: a pace of its own, the side it closes in from, and lunges.
    float pace_ = 1;
    float surroundBearing_ = 0;
    bool surroundChosen_ = false;
    double lungeUntil_ = 0;
    double lungeReadyAt_ = 0;
    // Soldiers: the cover it goes to or holds, and when it next looks out to fire.
    enum class Tactic { Advance, ToCover, InCover, Peek, StandAndShoot };
    Tactic tactic_ = Tactic::Advance;
    engine::Vec3 coverPoint_;
    engine::Vec3 peekPoint_;
    double peekAt_ = 0;
    double peekEndsAt_ = 0;
    double hideUntil_ = 0;
    double nextCoverCheckAt_ = 0;
    float flank_ = 0;
    double nextSightCheckAt_ = -1;  // below 0 until the first check picks this enemy's moment
};

}  // namespace kit
