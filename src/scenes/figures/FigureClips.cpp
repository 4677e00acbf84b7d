// The figures' clips and their controller. Rotations are keyed as changes from each part's rest
// pose (FigureRig), so one set of motions fits every build.
#include <memory>
#include <string>

#include "scenes/figures/FigureBuilder.h"
#include "scenes/figures/FigureParts.h"
#include "scenes/figures/FigureRig.h"

namespace forgeon::scenes {

using engine::AnimationClip;
using engine::Quat;
using engine::SharedClip;
using engine::Vec3;
namespace part = figure;

namespace {

// Writes keys relative to the rig's rest poses.
class ClipWriter {
public:
    ClipWriter(const FigureRig& rig, std::string name, float length, bool loop) : rig_(rig) {
        clip_ = std::make_shared<AnimationClip>();
        clip_->name = std::move(name);
        clip_->length = length;
        clip_->loop = loop;
    }
    // Rotation by `degrees` (x forward bend, y turn, z sideways) from the rest pose.
    ClipWriter& turn(std::string_view p, float t, Vec3 degrees) {
        clip_->rotationKey(std::string(p), t, rig_.rest(p).rotation * Quat::euler(degrees));
        return *this;
    }
    // Rotation in the parent's space, whatever the rest pose is (lying dead, for instance).
    ClipWriter& turnTo(std::string_view p, float t, Vec3 degrees) {
        clip_->rotationKey(std::string(p), t, Quat::euler(degrees));
        return *this;
    }
    // Position offset from the rest pivot, in metres of a figure of standard size.
    ClipWriter& shift(std::string_view p, float t, Vec3 offset) {
        clip_->positionKey(std::string(p), t, rig_.rest(p).position + offset * rig_.size);
        return *this;
    }
    SharedClip done() { return clip_; }

private:
    const FigureRig& rig_;
    std::shared_ptr<AnimationClip> clip_;
};

// A walking cycle: legs swing `stride` degrees each way, arms `armSwing`, the body bobs and sways.
SharedClip gait(const FigureRig& rig, const FigureLook& look, const char* name, float length, float stride,
                float knee, float armSwing, float bob, float lean, float sway) {
    ClipWriter w(rig, name, length, true);
    const float q = length / 4;
    for (int i = 0; i <= 4; ++i) {
        const float t = q * static_cast<float>(i);
        const float s = (i == 0 || i == 4) ? 1.0f : (i == 2 ? -1.0f : 0.0f);  // +1: left leg forward
        w.turn(part::kLegL, t, {-stride * s, 0, 0});
        w.turn(part::kLegR, t, {stride * s, 0, 0});
        // The leg swinging forward bends at the knee as it passes under the body.
        w.turn(part::kShinL, t, {i == 3 ? knee : knee * 0.15f, 0, 0});
        w.turn(part::kShinR, t, {i == 1 ? knee : knee * 0.15f, 0, 0});
        w.turn(part::kArmL, t, {armSwing * s, 0, 0});
        w.turn(part::kArmR, t, {-armSwing * s, 0, 0});
        w.shift(part::kHips, t, {0, (i % 2) ? bob : 0.0f, 0});
        w.turn(part::kHips, t, {0, 5 * s, 0});
        w.turn(part::kTorso, t, {lean, -4 * s, sway * s});
        w.turn(part::kHead, t, {0, 3 * s, look.kind == FigureKind::Zombie ? -sway * s * 1.5f : 0.0f});
    }
    return w.done();
}

SharedClip idleClip(const FigureRig& rig, const FigureLook& look) {
    const bool zombie = look.kind == FigureKind::Zombie;
    ClipWriter w(rig, "idle", 2.0f, true);
    for (int i = 0; i <= 4; ++i) {
        const float t = 0.5f * static_cast<float>(i);
        const float s = (i % 2) ? 1.0f : 0.0f;
        const float side = (i == 1) ? 1.0f : (i == 3 ? -1.0f : 0.0f);
        w.turn(part::kTorso, t, {2.0f * s, 0, zombie ? 5.0f * side : 0.0f});
        w.turn(part::kHead, t, {zombie ? 4.0f * s : -1.0f * s, zombie ? 8 * side : 4 * side, zombie ? 6 * side : 0.0f});
        w.turn(part::kArmL, t, {zombie ? 6.0f * side : 0.0f, 0, -2 * s});
        w.turn(part::kArmR, t, {zombie ? -6.0f * side : 0.0f, 0, 2 * s});
        w.shift(part::kHips, t, {0, -0.008f * s, 0});
    }
    return w.done();
}

SharedClip attackClip(const FigureRig& rig) {
    // Both arms up, then brought down on the target with a lunge.
    ClipWriter w(rig, "attack", 0.9f, true);
    for (auto [t, arms, torso, lunge] : {std::tuple{0.0f, 0.0f, 0.0f, 0.0f}, {0.3f, -110.0f, -12.0f, -0.03f},
                                         {0.5f, 40.0f, 22.0f, 0.12f}, {0.9f, 0.0f, 0.0f, 0.0f}}) {
        w.turn(part::kArmL, t, {arms, 0, -8});
        w.turn(part::kArmR, t, {arms, 0, 8});
        w.turn(part::kForearmL, t, {arms * 0.2f, 0, 0});
        w.turn(part::kForearmR, t, {arms * 0.2f, 0, 0});
        w.turn(part::kTorso, t, {torso, 0, 0});
        w.shift(part::kHips, t, {0, -std::abs(lunge) * 0.3f, lunge});
    }
    return w.done();
}

SharedClip swipeClip(const FigureRig& rig) {
    // One arm swings wide and across the body.
    ClipWriter w(rig, "attackAlt", 0.8f, true);
    for (auto [t, lift, across, twist] : {std::tuple{0.0f, 0.0f, 0.0f, 0.0f}, {0.25f, -80.0f, 60.0f, -25.0f},
                                          {0.45f, -70.0f, -40.0f, 25.0f}, {0.8f, 0.0f, 0.0f, 0.0f}}) {
        w.turn(part::kArmR, t, {lift, 0, across});
        w.turn(part::kTorso, t, {8 * std::abs(twist) / 25, twist, 0});
        w.turn(part::kArmL, t, {-lift * 0.2f, 0, 0});
    }
    return w.done();
}

SharedClip buttStrikeClip(const FigureRig& rig) {
    // The gun's butt swung at the target: a turn away, then a shove forward.
    ClipWriter w(rig, "attackArmed", 0.9f, true);
    for (auto [t, twist, push] : {std::tuple{0.0f, 0.0f, 0.0f}, {0.3f, -35.0f, 15.0f}, {0.5f, 25.0f, -35.0f},
                                  {0.9f, 0.0f, 0.0f}}) {
        w.turn(part::kTorso, t, {std::abs(twist) * 0.3f, twist, 0});
        w.turn(part::kArmR, t, {push, 0, 0});
        w.turn(part::kArmL, t, {push, 0, 0});
        w.shift(part::kHips, t, {0, 0, -push * 0.002f});
    }
    return w.done();
}

SharedClip shootClip(const FigureRig& rig, const FigureLook& look) {
    // The gun at the shoulder, a kick at each shot. Unarmed figures point and throw.
    ClipWriter w(rig, "shoot", 0.5f, true);
    const float raise = look.gun == HeldGun::None ? -70.0f : -12.0f;
    for (auto [t, kick] : {std::pair{0.0f, 0.0f}, {0.05f, 9.0f}, {0.18f, 0.0f}, {0.5f, 0.0f}}) {
        w.turn(part::kArmR, t, {raise + kick, 0, 0});
        w.turn(part::kArmL, t, {raise * 0.8f + kick, 0, 0});
        w.turn(part::kTorso, t, {-kick * 0.3f, 0, 0});
        w.turn(part::kHead, t, {6, 0, 0});
        w.shift(part::kHips, t, {0, 0, -kick * 0.003f});
    }
    return w.done();
}

SharedClip angryClip(const FigureRig& rig, const FigureLook& look) {
    // A roar (zombies) or a shout with a raised arm (the living).
    const bool zombie = look.kind == FigureKind::Zombie;
    ClipWriter w(rig, "angry", 1.2f, false);
    for (auto [t, a] : {std::pair{0.0f, 0.0f}, {0.3f, 1.0f}, {0.45f, 0.8f}, {0.6f, 1.0f}, {0.75f, 0.8f}, {0.9f, 1.0f},
                        {1.2f, 0.0f}}) {
        w.turn(part::kHead, t, {-25 * a, 0, 0});
        w.turn(part::kTorso, t, {-12 * a, 0, 0});
        w.turn(part::kArmL, t, {(zombie ? -50.0f : 0.0f) * a, 0, -55 * a});
        w.turn(part::kArmR, t, {(zombie ? -50.0f : -150.0f) * a, 0, (zombie ? 55.0f : 10.0f) * a});
    }
    return w.done();
}

SharedClip hitClip(const FigureRig& rig) {
    ClipWriter w(rig, "hit", 0.4f, false);
    for (auto [t, a] : {std::pair{0.0f, 0.0f}, {0.08f, 1.0f}, {0.4f, 0.0f}}) {
        w.turn(part::kTorso, t, {-18 * a, 6 * a, 0});
        w.turn(part::kHead, t, {-15 * a, 0, 0});
        w.turn(part::kArmL, t, {0, 0, -18 * a});
        w.turn(part::kArmR, t, {0, 0, 18 * a});
        w.shift(part::kHips, t, {0, 0, -0.05f * a});
    }
    return w.done();
}

// Falls and stays down: on the back (`back` true) or on the face.
SharedClip deathClip(const FigureRig& rig, const char* name, bool back) {
    ClipWriter w(rig, name, 1.2f, false);
    const float dir = back ? -1.0f : 1.0f;
    const float lying = 0.12f - rig.hips.position.y / rig.size;  // hips come to rest this far down
    w.turn(part::kHips, 0, {0, 0, 0});
    w.turn(part::kHips, 0.35f, {dir * 15, 0, 0});
    w.turnTo(part::kHips, 0.9f, {dir * 88, 0, 3});
    w.turnTo(part::kHips, 1.05f, {dir * 84, 0, 3});  // a small bounce as it lands
    w.turnTo(part::kHips, 1.2f, {dir * 90, 0, 3});
    w.shift(part::kHips, 0, {0, 0, 0});
    w.shift(part::kHips, 0.35f, {0, -0.25f, dir * -0.05f});
    w.shift(part::kHips, 0.9f, {0, lying, dir * -0.45f});
    w.shift(part::kHips, 1.2f, {0, lying, dir * -0.5f});
    // The back straightens, the limbs go slack.
    w.turn(part::kTorso, 0, {0, 0, 0});
    w.turnTo(part::kTorso, 0.9f, {0, 0, 0});
    w.turnTo(part::kTorso, 1.2f, {0, 0, 0});
    w.turn(part::kHead, 0, {0, 0, 0});
    w.turnTo(part::kHead, 1.2f, {back ? -10.0f : 10.0f, 25, 0});
    for (auto [p, side] : {std::pair{part::kArmL, -1.0f}, {part::kArmR, 1.0f}}) {
        w.turn(p, 0, {0, 0, 0});
        w.turn(p, 0.35f, {-40, 0, side * 30});
        w.turnTo(p, 1.2f, {back ? -10.0f : -170.0f, 0, side * 50});
    }
    for (auto p : {part::kForearmL, part::kForearmR}) {
        w.turn(p, 0, {0, 0, 0});
        w.turnTo(p, 1.2f, {-15, 0, 0});
    }
    for (auto [p, spread] : {std::pair{part::kLegL, -8.0f}, {part::kLegR, 10.0f}}) {
        w.turn(p, 0, {0, 0, 0});
        w.turn(p, 0.35f, {-30, 0, 0});
        w.turnTo(p, 1.2f, {0, 0, spread});
    }
    for (auto p : {part::kShinL, part::kShinR}) {
        w.turn(p, 0, {0, 0, 0});
        w.turnTo(p, 0.35f, {50, 0, 0});
        w.turnTo(p, 1.2f, {5, 0, 0});
    }
    return w.done();
}

}  // namespace

FigureClips makeFigureClips(const FigureLook& look) {
    const FigureRig rig = FigureRig::of(look);
    const bool zombie = look.kind == FigureKind::Zombie;
    const bool armed = rig.armed;
    const float arms = zombie ? 8.0f : (armed ? 4.0f : 22.0f);
    FigureClips c;
    c.idle = idleClip(rig, look);
    c.walk = gait(rig, look, "walk", 1.0f, zombie ? 20.0f : 26.0f, 40, arms, 0.025f, zombie ? 4.0f : 2.0f,
                  zombie ? 6.0f : 2.0f);
    c.walkSlow = gait(rig, look, "walkSlow", 1.4f, zombie ? 14.0f : 18.0f, 30, arms * 0.6f, 0.015f, zombie ? 6.0f : 1.0f,
                      zombie ? 9.0f : 1.0f);
    c.run = gait(rig, look, "run", 0.62f, 44, 85, zombie ? 16.0f : (armed ? 8.0f : 42.0f), 0.045f, 12, zombie ? 5.0f : 2.0f);
    c.attack = attackClip(rig);
    c.attackAlt = swipeClip(rig);
    c.attackArmed = buttStrikeClip(rig);
    c.shoot = shootClip(rig, look);
    c.angry = angryClip(rig, look);
    c.hit = hitClip(rig);
    c.dieBack = deathClip(rig, "dieBack", true);
    c.dieFront = deathClip(rig, "dieFront", false);
    return c;
}

engine::SharedAnimatorController makeFigureController(const FigureLook& look) {
    const FigureClips c = makeFigureClips(look);
    auto ctl = std::make_shared<engine::AnimatorController>();
    const float move = look.moveSpeedScale;
    // In the order of FigureParts.h's states, each with its clip and speed.
    const std::pair<SharedClip, float> plays[] = {{c.idle, 1},  {c.walkSlow, move},   {c.walk, move}, {c.attack, 1},
                                                  {c.attackAlt, 1}, {c.attackArmed, 1}, {c.shoot, 1}, {c.angry, 1},
                                                  {c.run, move},    {c.dieFront, 1},    {c.dieBack, 1}, {c.hit, 1}};
    static_assert(std::size(plays) == figure::kStates.size());
    for (std::size_t i = 0; i < figure::kStates.size(); ++i) {
        const auto& st = figure::kStates[i];
        ctl->addState(std::string(st.state), plays[i].first, plays[i].second);
        const bool death = st.state == "deathFront_Anim" || st.state == "deathBack_Anim";
        ctl->addAnyStateTransition(std::string(st.state), std::string(st.trigger), death ? 0.1f : 0.2f);
    }
    ctl->addEndTransition("angry_Anim", "idleStartAnim", 0.25f);
    ctl->addEndTransition("hit_Anim", "idleStartAnim", 0.15f);
    ctl->defaultState = "idleStartAnim";
    return ctl;
}

}  // namespace forgeon::scenes
