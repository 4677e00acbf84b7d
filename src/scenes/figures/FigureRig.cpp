#include "scenes/figures/FigureRig.h"

#include "scenes/figures/FigureParts.h"

namespace forgeon::scenes {

using engine::Quat;
using engine::Transform;
using engine::Vec3;

namespace {
Transform at(Vec3 p, Quat r = Quat::identity()) {
    Transform t;
    t.position = p;
    t.rotation = r;
    return t;
}
}  // namespace

FigureRig FigureRig::of(const FigureLook& look) {
    FigureRig r;
    // Proportions are drawn for a figure 1.86 m to the crown.
    r.size = look.height / 1.86f;
    r.bulk = look.bulk;
    r.armed = look.gun != HeldGun::None;
    const float k = r.size, b = look.bulk;
    // A hunched figure bends its knees a little and its hips sink with them.
    const float crouch = look.hunch > 0 ? 0.04f * (look.hunch / 30.0f) : 0.0f;
    r.hips = at({0, (0.95f - crouch) * k, 0});
    r.torso = at({0, 0.08f * k, 0}, Quat::euler(look.hunch, 0, 0));
    // The head looks up again from a hunched back, and may hang to one side.
    r.head = at({0, 0.55f * k, 0.02f * k}, Quat::euler(-look.hunch * 0.6f, 0, look.headTilt));
    r.armL = at({-0.25f * k * b, 0.48f * k, 0}, Quat::euler(-look.armReach, 0, -4));
    r.armR = at({0.25f * k * b, 0.48f * k, 0}, Quat::euler(-look.armReach, 0, 4));
    r.forearmL = at({0, -0.31f * k, 0}, Quat::euler(-10, 0, 0));
    r.forearmR = at({0, -0.31f * k, 0}, Quat::euler(-10, 0, 0));
    if (r.armed) {
        // Both hands on the gun, the barrel forward and a little down (the ready position).
        r.armR.rotation = Quat::euler(-35, 0, 10);
        r.forearmR.rotation = Quat::euler(-55, 0, 0);
        r.armL.rotation = Quat::euler(-50, 30, -10);
        r.forearmL.rotation = Quat::euler(-45, 0, 0);
    }
    const float knee = crouch > 0 ? 12.0f : 0.0f;
    r.legL = at({-0.1f * k * b, -0.06f * k, 0}, Quat::euler(-knee, 0, 0));
    r.legR = at({0.1f * k * b, -0.06f * k, 0}, Quat::euler(-knee, 0, 0));
    r.shinL = at({0, -0.42f * k, 0}, Quat::euler(knee * 1.6f, 0, 0));
    r.shinR = at({0, -0.42f * k, 0}, Quat::euler(knee * 1.6f, 0, 0));
    return r;
}

const Transform& FigureRig::rest(std::string_view part) const {
    using namespace figure;
    if (part == kTorso) return torso;
    if (part == kHead) return head;
    if (part == kArmL) return armL;
    if (part == kArmR) return armR;
    if (part == kForearmL) return forearmL;
    if (part == kForearmR) return forearmR;
    if (part == kLegL) return legL;
    if (part == kLegR) return legR;
    if (part == kShinL) return shinL;
    if (part == kShinR) return shinR;
    return hips;
}

}  // namespace forgeon::scenes
