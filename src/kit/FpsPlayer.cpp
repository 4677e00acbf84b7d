/*
 * Runs the player from frame to frame: input turns the view, moves the capsule, drains hunger and
 * thirst, and then reaches pickups and weapons. The heading and pitch are kept as two angles, from
 * which both the body and camera rotations and the aim are derived. start() must come first, since
 * it finds the camera, takes the initial heading and sets the time that look settling and spawn
 * protection count from. Damage and starvation both end in die(), after which update() still
 * samples input but acts on none of it.
 */
#include "kit/FpsPlayer.h"

#include "engine/core/ClassWideState.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "kit/DeathFade.h"
#include "kit/KitNames.h"
#include "kit/KitSound.h"
#include "kit/KitWorld.h"
#include "kit/PauseMenu.h"
#include "kit/Pickup.h"
#include "kit/TouchPad.h"
#include "kit/WeaponList.h"

namespace kit {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

const engine::OperationTable& FpsPlayer::operationTable() {
    static const auto table = engine::OperationTable::of<FpsPlayer>({
        {"ApplyDamage", &FpsPlayer::applyDamage},
        {"eat", &FpsPlayer::eat},
        {"drink", &FpsPlayer::drink},
    });
    return table;
}

// Searches upwards first, then down from a tagged ancestor, so an object on a sibling branch of
// the player still leads to it.
FpsPlayer* FpsPlayer::of(const GameObject& o) {
    if (auto* p = o.getComponentInParent<FpsPlayer>()) return p;
    for (const GameObject* a = &o; a; a = a->parent())
        if (a->compareTag(names::kPlayerTag)) return a->getComponentInChildren<FpsPlayer>(engine::IncludeInactive::Yes);
    return nullptr;
}

namespace {
// Every enemy, pickup and camera asks for the player every frame: the last answer is kept while
// it still holds, so a crowded level does not scan the whole scene hundreds of times a frame.
engine::Handle<FpsPlayer> lastFound;
// Drops the kept answer whenever class-wide state is reset, so the next find() searches again.
[[maybe_unused]] const bool kClassWideReset = engine::ClassWideState::add([] { lastFound.reset(); });
}  // namespace

// The kept player counts only while its root is active, still tagged and not being destroyed. A
// failed search is kept as null, so the next call searches again.
FpsPlayer* FpsPlayer::find() {
    if (FpsPlayer* kept = lastFound.get()) {
        GameObject& root = kept->body();
        if (root.activeInHierarchy() && root.compareTag(names::kPlayerTag) && !root.isDestroyed()) return kept;
    }
    GameObject* root = engine::findWithTag(names::kPlayerTag);
    FpsPlayer* found = root ? root->getComponentInChildren<FpsPlayer>(engine::IncludeInactive::Yes) : nullptr;
    lastFound = found;
    return found;
}

// The nearest tagged object, starting with its own; without a tag anywhere above, its own object
// serves as the body.
GameObject& FpsPlayer::body() const {
    for (GameObject* a = &gameObject(); a; a = a->parent())
        if (a->compareTag(names::kPlayerTag)) return *a;
    return gameObject();
}

WeaponList* FpsPlayer::weapons() const { return body().getComponentInChildren<WeaponList>(engine::IncludeInactive::Yes); }

void FpsPlayer::start() {
    if (GameObject* cam = body().find(std::string(names::kFpsPlayer) + "/" + names::kFpsCamera))
        camera_ = cam->handle();
    else if (GameObject* direct = gameObject().find(names::kFpsCamera))
        camera_ = direct->handle();
    // Starting from the body's heading keeps the way the level placed the player.
    yaw_ = body().worldRotation().eulerAngles().y;
    pitch_ = 0;  // the view starts level, whatever the template's camera held
    applyView();
    startedAt_ = engine::Time::timeAsDouble();
    setPlaying(true);
}

void FpsPlayer::onDisable() { setPlaying(false); }

void FpsPlayer::setPlaying(bool playing) {
    engine::Platform& p = runtime().platform();
    p.setPointerLocked(playing);
    p.setPointerVisible(!playing);
    input.resetPointer();
}

// Input is sampled even when paused or dead, which keeps the pointer place and the fire button's
// last state current. Escape is handled before the early return, or a paused game could not be
// resumed by it.
void FpsPlayer::update() {
    const float dt = engine::Time::deltaTime();
    const TouchPad* movePad = TouchPad::findActive(names::kMoveTouchpad);
    const TouchPad* lookPad = TouchPad::findActive(names::kTurnAndLookTouchpad);
    FpsInputState in = input.sample(runtime().input(), movePad, lookPad, dt);
    last_ = in;

    PauseMenu* pause = body().getComponentInChildren<PauseMenu>(engine::IncludeInactive::Yes);
    if (in.pause && pause && !dead_) pause->setPaused(!pause->isPaused());
    if (dead_ || (pause && pause->isPaused())) return;

    // Turning comes first so the step follows this frame's heading. live() can kill, hence the
    // second check before taking or firing.
    turn(in);
    move(in, dt);
    live(dt);
    if (dead_) return;
    if (in.take) tryTake();
    if (WeaponList* list = weapons()) list->handle(in, eyePosition(), aimDirection(), &body());
}

void FpsPlayer::turn(const FpsInputState& in) {
    // Look input in the first moments is discarded, not saved up for later.
    if (engine::Time::timeAsDouble() - startedAt_ < lookSettleSeconds) return;
    yaw_ = std::fmod(yaw_ + in.look.x, 360.0f);
    pitch_ = std::clamp(pitch_ + in.look.y, -85.0f, 85.0f);
    applyView();
}

// Only the heading turns the body, so it stays upright; pitch goes to the camera alone, negated
// because a positive pitch_ means looking up.
void FpsPlayer::applyView() {
    body().setWorldRotation(Quat::angleAxis(yaw_, Vec3::up()));
    if (GameObject* cam = camera_.get()) cam->transform.rotation = Quat::angleAxis(-pitch_, Vec3::right());
}

void FpsPlayer::lookAt(Vec3 point) {
    Vec3 d = point - eyePosition();
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // A point at the eye itself gives no direction, so the view stays as it was.
    if (d.lengthSquared() < 1e-8f) return;
    // Heading 0 faces +z and 90 faces +x: an offset of (5, 5, 0) gives yaw 90 and pitch 45.
    yaw_ = std::atan2(d.x, d.z) * engine::kRadToDeg;
    pitch_ = std::clamp(std::atan2(d.y, flat) * engine::kRadToDeg, -85.0f, 85.0f);
    applyView();
}

Vec3 FpsPlayer::eyePosition() const {
    if (GameObject* cam = camera_.get()) return cam->worldPosition();
    return body().worldPosition() + Vec3{0, eyeHeight, 0};
}

// Built from the angles rather than the camera, so it works without one. Pitch is applied before
// yaw.
Vec3 FpsPlayer::aimDirection() const {
    return Quat::angleAxis(yaw_, Vec3::up()) * (Quat::angleAxis(-pitch_, Vec3::right()) * Vec3::forward());
}

void FpsPlayer::move(const FpsInputState& in, float dt) {
    GameObject& root = body();
    const Quat heading = Quat::angleAxis(yaw_, Vec3::up());
    Vec3 wish = heading * Vec3::right() * in.move.x + heading * Vec3::forward() * in.move.y;
    // Two keys together give a length of about 1.41, cut to 1 so diagonals are no faster; a
    // partial push of the pad keeps its lower speed.
    if (wish.length() > 1) wish = wish.normalized();
    const float speed = in.run ? runSpeed : walkSpeed;
    auto* cc = root.getComponent<engine::CharacterController>();
    if (!cc || !cc->enabled()) return;  // the kit's player always walks by the engine's capsule
    // The capsule slides along walls, climbs steps, stands on the ground and rises with a jump
    // until a ceiling stops it.
    if (grounded_ && in.jump) {
        verticalSpeed_ = jumpSpeed;
        grounded_ = false;
    }
    verticalSpeed_ -= gravity * dt;
    const Vec3 before = root.worldPosition();
    const std::uint32_t touched = cc->move(wish * (speed * dt) + Vec3{0, verticalSpeed_ * dt, 0});
    if (verticalSpeed_ > 0 && (touched & engine::CollidedAbove)) verticalSpeed_ = 0;  // head against a ceiling
    grounded_ = cc->isGrounded();
    // Clearing the speed on landing stops gravity from building up while the player stands.
    if (grounded_) verticalSpeed_ = 0;
    // Steps are counted from the distance really covered, so pushing against a wall makes no
    // sound.
    Vec3 walked = root.worldPosition() - before;
    walked.y = 0;
    if (grounded_) footsteps(walked.length(), in.run);
}

void FpsPlayer::footsteps(float walked, bool running) {
    if (walked <= 1e-4f) return;
    toNextStep_ -= walked;
    if (toNextStep_ > 0) return;
    // The distance is set afresh, dropping any overshoot, so one call plays at most one step. A 2
    // m stride becomes 2.6 m when running.
    toNextStep_ = running ? strideMetres * 1.3f : strideMetres;
    KitSound::play(body(), running ? runStepSound : stepSounds[nextFoot_], 0.5f);
    nextFoot_ = 1 - nextFoot_;
}

void FpsPlayer::live(float dt) {
    if (useHunger) hunger = std::max(0.0f, hunger - hungerFallPerSecond * dt);
    if (useThirst) thirst = std::max(0.0f, thirst - thirstFallPerSecond * dt);
    // Starving costs hit points quietly, a little every frame.
    if (((useHunger && hunger <= 0) || (useThirst && thirst <= 0)) && !invulnerable && !dead_) {
        hitPoints = std::max(0.0f, hitPoints - starvingDamagePerSecond * dt);
        if (hitPoints <= 0) die();
    }
}

void FpsPlayer::tryTake() {
    // Solid layers are tested along with pickups so that a wall in between blocks the reach.
    auto hit = KitWorld::raycast(eyePosition(), aimDirection(), takeReach, engine::layers::Pickup | kSolidLayers,
                                 &body(), QueryTriggers::Collide);
    if (!hit) return;
    if (Pickup* p = hit->object->getComponentInParent<Pickup>()) p->takeBy(*this);
}

// The kick changes the same angles as looking does, so it stays until the player looks back.
void FpsPlayer::kick(float pitchDegrees, float yawDegrees) {
    yaw_ = std::fmod(yaw_ + yawDegrees, 360.0f);
    pitch_ = std::clamp(pitch_ + pitchDegrees, -85.0f, 85.0f);
    applyView();
}

bool FpsPlayer::isProtected() const {
    return engine::Time::timeAsDouble() - startedAt_ < spawnProtectionSeconds;
}

void FpsPlayer::applyDamageFrom(float damage, Vec3 from) {
    // The tests are made here too, so a hit that is refused leaves the recorded source alone.
    // Writing !(damage > 0) also refuses NaN.
    if (dead_ || invulnerable || !(damage > 0) || isProtected()) return;
    lastHurtHasSource_ = true;
    lastHurtFrom_ = from;
    applyDamage(damage);
}

void FpsPlayer::applyDamage(float damage) {
    if (dead_ || invulnerable || !(damage > 0) || isProtected()) return;
    lastHurtTime_ = engine::Time::timeAsDouble();
    hitPoints = std::max(0.0f, hitPoints - damage);
    KitSound::play(body(), hurtSound);
    // Listeners hear of the hit after the hit points have dropped but before a fatal one leads to
    // die().
    body().sendMessage("gotDamage", damage);
    if (hitPoints <= 0) die();
}

void FpsPlayer::eat(float amount) { hunger = std::clamp(hunger + amount, 0.0f, 100.0f); }
void FpsPlayer::drink(float amount) { thirst = std::clamp(thirst + amount, 0.0f, 100.0f); }
void FpsPlayer::heal(float amount) {
    // Healing cannot revive a dead player.
    if (!dead_) hitPoints = std::clamp(hitPoints + amount, 0.0f, maxHitPoints);
}

void FpsPlayer::die() {
    // Set first, because both callers test it, which keeps death from running twice.
    dead_ = true;
    spdlog::info("kit: the player died");
    setPlaying(false);
    if (gameObject().activeInHierarchy()) startCoroutine(deathView());
    if (DeathFade* fade = DeathFade::find()) fade->begin();
}

// The view sinks to the ground over a second, tipping onto its side and turning towards where the
// last hit came from.
engine::Task FpsPlayer::deathView() {
    GameObject* cam = camera_.get();
    if (!cam) co_return;
    const float startHeight = cam->transform.position.y;
    const float startYaw = yaw_;
    float towards = yaw_;
    if (lastHurtHasSource_) {
        const Vec3 d = lastHurtFrom_ - body().worldPosition();
        if (d.x * d.x + d.z * d.z > 1e-6f) towards = std::atan2(d.x, d.z) * engine::kRadToDeg;
    }
    // Takes the shorter way round: from 350 to 10 degrees the difference of -340 becomes a turn of
    // 20.
    const float turnBy = std::remainder(towards - startYaw, 360.0f);
    constexpr float kSeconds = 1.0f;
    for (float t = 0; t < kSeconds;) {
        t = std::min(kSeconds, t + engine::Time::deltaTime());
        const float k = t / kSeconds;
        // Fast at first, then slowing: halfway through the time, ease is already 0.75.
        const float ease = k * (2 - k);
        // The camera may have been destroyed while the coroutine waited, so it is looked up again
        // each frame.
        if ((cam = camera_.get()) == nullptr) co_return;
        cam->transform.position.y = engine::lerp(startHeight, 0.3f, ease);
        yaw_ = startYaw + turnBy * ease;
        // The rotations are set directly because applyView() would overwrite the camera's sideways
        // tilt.
        body().setWorldRotation(Quat::angleAxis(yaw_, Vec3::up()));
        cam->transform.rotation = Quat::angleAxis(-pitch_ * (1 - ease), Vec3::right()) *
                                  Quat::angleAxis(35.0f * ease, Vec3::forward());
        co_await engine::nextFrame();
    }
}

}  // namespace kit
