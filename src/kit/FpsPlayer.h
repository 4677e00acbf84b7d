#pragma once
// The first-person player. It sits on the object "FPS Player", a child of the player's root (the
// object tagged "Player", which it moves and turns); the camera "FPS Camera" below it looks up and
// down, and the weapon list (the object tagged "gun") hangs below the camera.
//
// Life: hit points, an invulnerable switch, and two needs (hunger and thirst) that fall over time
// while their switch is on and are restored by the survivor supplies; a need at 0 costs hit points.
// Moving: walk (W A S D or the move pad), run (Shift), jump (Space), look (mouse or the look pad).
// The pointer is locked while playing and freed when the player dies, pauses or goes away.
// At death the controls stop and the death fade starts.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

#include <string>
#include "kit/FpsInput.h"

namespace kit {

class WeaponList;
class Pickup;

class FpsPlayer : public engine::Component {
public:
    // ---- life ----
    float hitPoints = 100;
    float maxHitPoints = 100;
    bool invulnerable = false;
    bool useHunger = false;  // the hunger switch
    bool useThirst = false;  // the thirst switch
    float hunger = 100;      // 100 = fed, 0 = starving
    float thirst = 100;
    float hungerFallPerSecond = 0.5f;
    float thirstFallPerSecond = 0.8f;
    float starvingDamagePerSecond = 2;
    std::string hurtSound = "player_hurt";  // clip played when hurt (not for each frame of starving)
    // Footsteps on the ground: the two walking clips in turn, one a stride, or the running clip.
    std::string stepSounds[2] = {"footstep_1", "footstep_2"};
    std::string runStepSound = "footstep_run";
    float strideMetres = 2.0f;

    // ---- moving ----
    float walkSpeed = 4;
    float runSpeed = 7;
    float jumpSpeed = 5;
    float gravity = 9.81f;
    float radius = 0.4f;
    float height = 1.8f;
    float eyeHeight = 1.6f;
    float takeReach = 5;   // metres at which the get-weapon control reaches a pickup
    // Seconds after the start in which nothing hurts the player (a fair start), and in which the
    // look ignores the pointer (a window's first pointer travel is the lock's jump, not a look).
    float spawnProtectionSeconds = 0;
    float lookSettleSeconds = 0;
    FpsInput input;

    // The player component belonging to `o`: on it, an ancestor, or below the player root it is part of.
    static FpsPlayer* of(const engine::GameObject& o);
    // The player of the scene (below the object tagged "Player").
    static FpsPlayer* find();

    void applyDamage(float damage);
    // The same from a place (an enemy's muzzle, a blast): the display shows where it came from.
    void applyDamageFrom(float damage, engine::Vec3 from);
    // Whether the spawn protection still holds.
    bool isProtected() const;
    // Game time of the last hit (negative before any) and the place it came from, if known.
    double lastHurtTime() const { return lastHurtTime_; }
    bool lastHurtHasSource() const { return lastHurtHasSource_; }
    engine::Vec3 lastHurtFrom() const { return lastHurtFrom_; }
    // The player's shot hit a character: the display shows a hit marker.
    void markHit() { lastHitMarkTime_ = engine::Time::timeAsDouble(); }
    double lastHitMarkTime() const { return lastHitMarkTime_; }
    // Turns the view: yaw and pitch by degrees (a weapon's recoil).
    void kick(float pitchDegrees, float yawDegrees);
    void eat(float amount);
    void drink(float amount);
    void heal(float amount);
    bool isDead() const { return dead_; }

    // Turns the view so that it looks at a point (yaw on the root, pitch on the camera).
    void lookAt(engine::Vec3 worldPoint);
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    engine::Vec3 eyePosition() const;
    engine::Vec3 aimDirection() const;
    // The moving root (tagged "Player"), or this object when it has no such ancestor.
    engine::GameObject& body() const;
    engine::GameObject* cameraObject() const { return camera_.get(); }
    WeaponList* weapons() const;
    bool grounded() const { return grounded_; }
    const FpsInputState& lastInput() const { return last_; }

    void start() override;
    void update() override;
    void onDisable() override;

    const engine::OperationTable* operations() const override { return &operationTable(); }
    static const engine::OperationTable& operationTable();

private:
    void move(const FpsInputState& in, float dt);
    void turn(const FpsInputState& in);
    void live(float dt);
    void tryTake();
    void die();
    void applyView();
    void footsteps(float walked, bool running);
    engine::Task deathView();
    void setPlaying(bool playing);

    engine::ObjectHandle camera_;
    float yaw_ = 0;
    float pitch_ = 0;
    float verticalSpeed_ = 0;
    bool grounded_ = true;
    bool dead_ = false;
    FpsInputState last_;
    float toNextStep_ = 0;
    double startedAt_ = 0;
    double lastHurtTime_ = -1;
    double lastHitMarkTime_ = -1;
    bool lastHurtHasSource_ = false;
    engine::Vec3 lastHurtFrom_;
    int nextFoot_ = 0;
};

}  // namespace kit
