/*
 * Turns each frame's input into looking, walking, needs, pickups and weapon handling for the
 * player root. update() samples input, settles the pause, then turns before moving, so the walk
 * follows the new heading. The view lives in yaw_ and pitch_; applyView() copies them to the root
 * and the camera, and aiming is computed from the same pair. start() has to find the camera and
 * take over the root's heading first. Damage and starvation both end in die(), after which
 * update() still samples input but does nothing with it.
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

// Searches upwards first, then down from the tagged ancestor, so an object beside or above the
// component, such as the root itself, still leads to the player.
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
[[maybe_unused]] const bool kClassWideReset = engine::ClassWideState::add([] { lastFound.reset(); });
}  // namespace

FpsPlayer* FpsPlayer::find() {
    if (FpsPlayer* kept = lastFound.get()) {
        GameObject& root = kept->body();
        // The kept player is dropped when its root is inactive, retagged or destroyed, and the
        // scene is searched again.
        if (root.activeInHierarchy() && root.compareTag(names::kPlayerTag) && !root.isDestroyed()) return kept;
    }
    GameObject* root = engine::findWithTag(names::kPlayerTag);
    FpsPlayer* found = root ? root->getComponentInChildren<FpsPlayer>(engine::IncludeInactive::Yes) : nullptr;
    // A failed search stores null, so the next call searches again rather than remembering the
    // absence.
    lastFound = found;
    return found;
}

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
    // Taken from the root before applyView() writes it back; otherwise the player would snap to
    // heading 0 at the start.
    yaw_ = body().worldRotation().eulerAngles().y;
    applyView();
    setPlaying(true);
}

void FpsPlayer::onDisable() { setPlaying(false); }

void FpsPlayer::setPlaying(bool playing) {
    engine::Platform& p = runtime().platform();
    p.setPointerLocked(playing);
    p.setPointerVisible(!playing);
    input.resetPointer();
}

void FpsPlayer::update() {
    const float dt = engine::Time::deltaTime();
    const TouchPad* movePad = nullptr;
    const TouchPad* lookPad = nullptr;
    if (GameObject* m = engine::find(names::kMoveTouchpad)) movePad = m->getComponent<TouchPad>();
    if (GameObject* l = engine::find(names::kTurnAndLookTouchpad)) lookPad = l->getComponent<TouchPad>();
    // Sampled even while paused or dead. This is how the Escape that ends a pause is seen, and it
    // keeps the remembered pointer place and fire state current, so a button held through the
    // pause is not a fresh press afterwards.
    FpsInputState in = input.sample(runtime().input(), movePad, lookPad, dt);
    last_ = in;

    PauseMenu* pause = body().getComponentInChildren<PauseMenu>(engine::IncludeInactive::Yes);
    if (in.pause && pause && !dead_) pause->setPaused(!pause->isPaused());
    if (dead_ || (pause && pause->isPaused())) return;

    turn(in);
    move(in, dt);
    live(dt);
    // live() may just have starved the player; nothing may be taken or fired after that.
    if (dead_) return;
    if (in.take) tryTake();
    if (WeaponList* list = weapons()) list->handle(in, eyePosition(), aimDirection(), &body());
}

void FpsPlayer::turn(const FpsInputState& in) {
    // Keeps the yaw from growing without limit: 350 plus 20 becomes 10. Negative values keep their
    // sign.
    yaw_ = std::fmod(yaw_ + in.look.x, 360.0f);
    // Stopping short of straight up or down keeps the view from tipping over backwards.
    pitch_ = std::clamp(pitch_ + in.look.y, -85.0f, 85.0f);
    applyView();
}

void FpsPlayer::applyView() {
    body().setWorldRotation(Quat::angleAxis(yaw_, Vec3::up()));
    // Positive pitch means looking up, while a positive turn about the right axis tips the view
    // down, hence the minus sign. aimDirection() must use the same sign.
    if (GameObject* cam = camera_.get()) cam->transform.rotation = Quat::angleAxis(-pitch_, Vec3::right());
}

void FpsPlayer::lookAt(Vec3 point) {
    Vec3 d = point - eyePosition();
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // A point at the eye gives no direction, so the view is left alone. For an offset of (3, 4, 0)
    // the yaw is 90 and the pitch about 53.
    if (d.lengthSquared() < 1e-8f) return;
    yaw_ = std::atan2(d.x, d.z) * engine::kRadToDeg;
    pitch_ = std::clamp(std::atan2(d.y, flat) * engine::kRadToDeg, -85.0f, 85.0f);
    applyView();
}

Vec3 FpsPlayer::eyePosition() const {
    if (GameObject* cam = camera_.get()) return cam->worldPosition();
    // Without a camera the eye is a fixed height above the root.
    return body().worldPosition() + Vec3{0, eyeHeight, 0};
}

Vec3 FpsPlayer::aimDirection() const {
    // Pitch is applied first, then yaw, which matches a camera pitched below a turned root.
    return Quat::angleAxis(yaw_, Vec3::up()) * (Quat::angleAxis(-pitch_, Vec3::right()) * Vec3::forward());
}

void FpsPlayer::move(const FpsInputState& in, float dt) {
    GameObject& root = body();
    const Quat heading = Quat::angleAxis(yaw_, Vec3::up());
    Vec3 wish = heading * Vec3::right() * in.move.x + heading * Vec3::forward() * in.move.y;
    // Keeps diagonals from being faster: (1, 1) has length 1.41 and is cut to 1. Shorter input
    // stays as it is, so a touch pad can walk slowly.
    if (wish.length() > 1) wish = wish.normalized();
    const float speed = in.run ? runSpeed : walkSpeed;
    if (auto* cc = root.getComponent<engine::CharacterController>(); cc && cc->enabled()) {
        // The engine's capsule slides along walls, climbs steps and stands on the ground.
        if (grounded_ && in.jump) {
            verticalSpeed_ = jumpSpeed;
            grounded_ = false;
        }
        verticalSpeed_ -= gravity * dt;
        if (verticalSpeed_ > 0) {
            // Rising after a jump. The capsule's move walks and falls but gives back any rise (its
            // last leg goes down by what it went up), so the kit lifts the player itself.
            Vec3 feet = KitWorld::pushOutOfSolids(root.worldPosition() + wish * (speed * dt), radius, height, &root);
            const float rise = verticalSpeed_ * dt;
            // Looks up from the top of the head, slightly further than this frame's rise, so the
            // head stops before it enters the ceiling.
            if (KitWorld::raycast(feet + Vec3{0, height, 0}, Vec3::up(), rise + 0.05f, kSolidLayers, &root))
                verticalSpeed_ = 0;  // head against a ceiling
            else
                feet.y += rise;
            root.setWorldPosition(feet);
            // grounded_ stays false on the way up, so a second jump in the air is impossible.
            return;
        }
        cc->move(wish * (speed * dt) + Vec3{0, verticalSpeed_ * dt, 0});
        grounded_ = cc->isGrounded();
        // Without this reset, fall speed would build up while standing and the player would drop
        // at full speed when stepping off a ledge.
        if (grounded_) verticalSpeed_ = 0;
        return;
    }
    // Without one: the kit's own capsule against the solid colliders.
    Vec3 feet = root.worldPosition() + wish * (speed * dt);
    feet = KitWorld::pushOutOfSolids(feet, radius, height, &root);

    constexpr float kStepUp = 0.4f;
    // The search starts 0.4 above the feet, so a ledge up to that height counts as ground and is
    // stepped onto.
    std::optional<float> ground = KitWorld::groundBelow(feet, feet.y + kStepUp, &root);
    if (grounded_ && in.jump) {
        verticalSpeed_ = jumpSpeed;
        grounded_ = false;
    }
    verticalSpeed_ -= gravity * dt;
    feet.y += verticalSpeed_ * dt;
    // No ground at all below (outside every collider): stay at this height rather than fall forever.
    const float floor = ground ? *ground : root.worldPosition().y;
    // Lands in two cases: the feet reached the floor, or the player was standing and the floor is
    // less than 0.4 below. The second keeps the feet down on stairs and slopes: a drop of 0.2 is
    // followed at once, one of 0.5 becomes a fall. A jump escapes it because grounded_ was cleared
    // above.
    if (feet.y <= floor || (grounded_ && verticalSpeed_ <= 0 && feet.y - floor < kStepUp)) {
        feet.y = floor;
        verticalSpeed_ = 0;
        grounded_ = true;
    } else {
        grounded_ = false;
    }
    root.setWorldPosition(feet);
}

void FpsPlayer::live(float dt) {
    if (useHunger) hunger = std::max(0.0f, hunger - hungerFallPerSecond * dt);
    if (useThirst) thirst = std::max(0.0f, thirst - thirstFallPerSecond * dt);
    // Starving costs hit points quietly, a little every frame.
    if (((useHunger && hunger <= 0) || (useThirst && thirst <= 0)) && !invulnerable && !dead_) {
        // Taken directly rather than through applyDamage(), which would play the hurt sound every
        // frame. Two empty needs cost no more than one: at 2 per second, 100 points last 50
        // seconds.
        hitPoints = std::max(0.0f, hitPoints - starvingDamagePerSecond * dt);
        if (hitPoints <= 0) die();
    }
}

void FpsPlayer::tryTake() {
    // Solid layers are included so that a wall in front of a pickup blocks it; triggers are
    // included so that pickups with trigger colliders can be hit.
    auto hit = KitWorld::raycast(eyePosition(), aimDirection(), takeReach, engine::layers::Pickup | kSolidLayers,
                                 &body(), QueryTriggers::Collide);
    if (!hit) return;
    if (Pickup* p = hit->object->getComponentInParent<Pickup>()) p->takeBy(*this);
}

void FpsPlayer::applyDamage(float damage) {
    // Written as a negated test so that NaN is refused along with zero and negative damage.
    if (dead_ || invulnerable || !(damage > 0)) return;
    hitPoints = std::max(0.0f, hitPoints - damage);
    KitSound::play(body(), hurtSound);
    if (hitPoints <= 0) die();
}

void FpsPlayer::eat(float amount) { hunger = std::clamp(hunger + amount, 0.0f, 100.0f); }
void FpsPlayer::drink(float amount) { thirst = std::clamp(thirst + amount, 0.0f, 100.0f); }
void FpsPlayer::heal(float amount) {
    // Healing cannot bring a dead player back.
    if (!dead_) hitPoints = std::clamp(hitPoints + amount, 0.0f, maxHitPoints);
}

// Both callers check dead_ first, so this runs once per player.
void FpsPlayer::die() {
    dead_ = true;
    spdlog::info("kit: the player died");
    setPlaying(false);
    // The view sinks to the ground.
    if (GameObject* cam = camera_.get()) cam->transform.position.y = 0.3f;
    if (DeathFade* fade = DeathFade::find()) fade->begin();
}

}  // namespace kit
