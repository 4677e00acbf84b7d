// Sections: helpers | weapons | ammunition and explosives | supplies | effects | lookup.
#include "scenes/figures/PropMeshes.h"

#include <functional>
#include <map>
#include <memory>

#include "scenes/figures/PartShapes.h"

namespace forgeon::scenes {

using engine::Color;
using engine::Mesh;
using engine::Quat;
using engine::SharedMesh;
using parts::Placement;
using parts::at;
using engine::Vec3;

namespace {

// ---- helpers -------------------------------------------------------------------------------------

// Shapes that stand on Y laid along Z (barrels, handles).
const Quat kAlongZ = Quat::euler(90, 0, 0);

constexpr Color kGunMetal{0.16f, 0.16f, 0.17f};
constexpr Color kBlack{0.08f, 0.08f, 0.09f};
constexpr Color kSteel{0.62f, 0.64f, 0.66f};
constexpr Color kWood{0.45f, 0.28f, 0.14f};
constexpr Color kOlive{0.3f, 0.36f, 0.2f};
constexpr Color kBrass{0.78f, 0.6f, 0.22f};

// `z` is the rear end, not the middle: appendCylinder centres its shape, so half the length is
// added. The rifle's 0.2 long barrel from z = 0.48 is centred at 0.58 and ends at 0.68.
void barrel(Mesh& m, float radius, float length, float z, float y, Color c) {
    parts::appendCylinder(m, radius, length, 8, at({0, y, z + length * 0.5f}, kAlongZ), c);
}

// `p` marks the top of the grip, and the box hangs half its height below. The tilt turns about the
// box's own centre, so the top edge shifts a little from `p`.
void grip(Mesh& m, Vec3 p, float height, Color c) {
    parts::appendBox(m, {0.032f, height, 0.045f}, at(p + Vec3{0, -height * 0.5f, 0}, Quat::euler(-15, 0, 0)), c);
}

// ---- weapons (barrel along +Z, grip at the origin) ------------------------------------------------

Mesh pistol() {
    Mesh m;
    // Neighbouring parts overlap slightly so that no gap shows: the slide's underside is at y =
    // 0.026, while the frame reaches up to 0.0275.
    parts::appendBox(m, {0.034f, 0.038f, 0.19f}, at({0, 0.045f, 0.06f}), kGunMetal);  // slide
    parts::appendBox(m, {0.03f, 0.025f, 0.15f}, at({0, 0.015f, 0.05f}), kBlack);      // frame
    grip(m, {0, 0.01f, -0.005f}, 0.11f, kBlack);
    parts::appendBox(m, {0.008f, 0.03f, 0.045f}, at({0, -0.012f, 0.045f}), kBlack);  // trigger guard
    parts::appendBox(m, {0.006f, 0.01f, 0.01f}, at({0, 0.068f, 0.14f}), kSteel);     // sight
    return m;
}

Mesh assaultRifle() {
    Mesh m;
    parts::appendBox(m, {0.055f, 0.085f, 0.34f}, at({0, 0.04f, 0.12f}), kBlack);      // receiver
    parts::appendBox(m, {0.05f, 0.06f, 0.22f}, at({0, 0.035f, 0.38f}), kOlive);       // hand guard
    // The hand guard ends at z = 0.49, so the barrel starts 0.01 inside it.
    barrel(m, 0.011f, 0.2f, 0.48f, 0.045f, kGunMetal);
    parts::appendBox(m, {0.035f, 0.16f, 0.06f}, at({0, -0.06f, 0.17f}, Quat::euler(14, 0, 0)), kGunMetal);  // magazine
    parts::appendBox(m, {0.045f, 0.09f, 0.24f}, at({0, 0.02f, -0.15f}), kOlive);      // stock
    parts::appendBox(m, {0.02f, 0.05f, 0.03f}, at({0, 0.11f, 0.1f}), kBlack);         // carry handle / sight
    parts::appendBox(m, {0.02f, 0.015f, 0.16f}, at({0, 0.135f, 0.1f}), kBlack);
    grip(m, {0, 0, 0}, 0.1f, kBlack);
    return m;
}

Mesh shotgun() {
    Mesh m;
    parts::appendBox(m, {0.05f, 0.07f, 0.22f}, at({0, 0.035f, 0.05f}), kGunMetal);
    // Both tubes start at z = 0.16, the front face of the receiver; the barrel runs to 0.66 and
    // the magazine below it to 0.56.
    barrel(m, 0.016f, 0.5f, 0.16f, 0.055f, kGunMetal);
    barrel(m, 0.014f, 0.4f, 0.16f, 0.02f, kBlack);  // tube magazine
    // Thick enough to enclose the magazine tube: it spans y from -0.005 to 0.045, the tube from
    // 0.006 to 0.034.
    parts::appendBox(m, {0.05f, 0.05f, 0.14f}, at({0, 0.02f, 0.36f}), kWood);        // pump
    parts::appendBox(m, {0.045f, 0.1f, 0.3f}, at({0, 0.0f, -0.2f}, Quat::euler(-6, 0, 0)), kWood);  // stock
    grip(m, {0, 0, 0}, 0.09f, kWood);
    return m;
}

Mesh submachineGun() {
    Mesh m;
    parts::appendBox(m, {0.05f, 0.075f, 0.24f}, at({0, 0.04f, 0.08f}), kBlack);
    barrel(m, 0.012f, 0.09f, 0.2f, 0.05f, kGunMetal);
    parts::appendBox(m, {0.03f, 0.2f, 0.04f}, at({0, -0.08f, 0.1f}), kGunMetal);    // long straight magazine
    parts::appendBox(m, {0.01f, 0.01f, 0.2f}, at({0.02f, 0.05f, -0.1f}), kSteel);   // wire stock
    parts::appendBox(m, {0.01f, 0.01f, 0.2f}, at({-0.02f, 0.05f, -0.1f}), kSteel);
    // The butt plate closes the rear ends of the two wires at z = -0.2; its half width of 0.025
    // matches their outer faces.
    parts::appendBox(m, {0.05f, 0.06f, 0.012f}, at({0, 0.03f, -0.2f}), kSteel);
    grip(m, {0, 0, 0}, 0.1f, kBlack);
    return m;
}

Mesh sniperRifle() {
    Mesh m;
    parts::appendBox(m, {0.05f, 0.07f, 0.3f}, at({0, 0.035f, 0.1f}), kGunMetal);
    barrel(m, 0.012f, 0.62f, 0.25f, 0.045f, kGunMetal);
    parts::appendBox(m, {0.05f, 0.055f, 0.32f}, at({0, 0.02f, 0.32f}), kOlive);     // fore-end
    parts::appendBox(m, {0.05f, 0.11f, 0.32f}, at({0, 0.0f, -0.2f}), kOlive);       // stock
    // The barrel helper serves for the scope too, from z = 0 to 0.26. The wider ring after it is
    // centred at 0.27 and 0.02 long, so it begins where the tube ends.
    barrel(m, 0.024f, 0.26f, 0.0f, 0.115f, kBlack);                                    // scope
    parts::appendCylinder(m, 0.03f, 0.02f, 8, at({0, 0.115f, 0.27f}, kAlongZ), kBlack);
    // Reaches from y = 0.06 to 0.11, which bridges the gap between the receiver's top at 0.07 and
    // the scope's underside at 0.091.
    parts::appendBox(m, {0.012f, 0.05f, 0.012f}, at({0, 0.085f, 0.1f}), kBlack);    // scope mount
    for (float side : {-1.0f, 1.0f})  // folded bipod
        parts::appendBox(m, {0.008f, 0.008f, 0.18f}, at({side * 0.018f, -0.015f, 0.5f}), kSteel);
    grip(m, {0, 0, 0}, 0.09f, kOlive);
    return m;
}

Mesh rocketLauncher() {
    Mesh m;
    // The tube runs from z = -0.45 to 0.55, behind the grip as well as in front of it.
    barrel(m, 0.055f, 1.0f, -0.45f, 0.09f, {0.3f, 0.38f, 0.22f});
    parts::appendCylinder(m, 0.065f, 0.05f, 8, at({0, 0.09f, -0.45f}, kAlongZ), kBlack);  // rear ring
    // A 0.16 long cone centred at 0.63 has its base on the muzzle at z = 0.55 and its tip at 0.71;
    // kAlongZ turns the tip from +Y to +Z.
    parts::appendCone(m, 0.05f, 0.0f, 0.16f, 8, at({0, 0.09f, 0.63f}, kAlongZ), {0.45f, 0.42f, 0.3f});  // warhead
    parts::appendBox(m, {0.03f, 0.06f, 0.05f}, at({-0.07f, 0.14f, 0.05f}), kBlack);  // sight
    grip(m, {0, 0.03f, 0}, 0.1f, kBlack);
    grip(m, {0, 0.03f, 0.25f}, 0.08f, kBlack);
    return m;
}

Mesh combatKnife() {
    Mesh m;
    parts::appendBox(m, {0.025f, 0.03f, 0.11f}, at({0, 0, 0}), kBlack);             // handle
    parts::appendBox(m, {0.05f, 0.012f, 0.012f}, at({0, 0, 0.06f}), kSteel);        // guard
    parts::appendBox(m, {0.005f, 0.03f, 0.15f}, at({0, 0.002f, 0.14f}), kSteel);    // blade
    // The X scale flattens the cone to a blade-like point: about 0.01 across, but still 0.03 high
    // like the blade. Its base is at z = 0.215, where the blade ends.
    parts::appendCone(m, 0.015f, 0, 0.04f, 4, at({0, 0.002f, 0.235f}, kAlongZ, {0.33f, 1, 1}), kSteel);  // point
    return m;
}

Mesh fireAxe() {
    Mesh m;
    parts::appendCylinder(m, 0.016f, 0.7f, 8, at({0, 0, 0.25f}, kAlongZ), kWood);
    parts::appendBox(m, {0.025f, 0.16f, 0.08f}, at({0, 0.06f, 0.56f}), {0.75f, 0.1f, 0.08f});  // head
    parts::appendBox(m, {0.012f, 0.05f, 0.09f}, at({0, 0.15f, 0.56f}), kSteel);                  // edge
    // Turned over so the spike points down, from y = 0 to -0.08. The head reaches down to -0.02,
    // which hides the base.
    parts::appendCone(m, 0.02f, 0.0f, 0.08f, 4, at({0, -0.04f, 0.56f}, Quat::euler(180, 0, 0)), {0.75f, 0.1f, 0.08f});
    return m;
}

Mesh huntingBow() {
    Mesh m;
    constexpr Color limb{0.38f, 0.22f, 0.1f};
    parts::appendBox(m, {0.025f, 0.12f, 0.03f}, at({0, 0, 0}), kBlack);  // grip
    // `side` flips both the height and the tilt, so the lower limb is the mirror image of the
    // upper one. Flipping only the height would lean both limbs the same way.
    for (float side : {-1.0f, 1.0f}) {
        parts::appendBox(m, {0.018f, 0.34f, 0.025f}, at({0, side * 0.22f, 0.05f}, Quat::euler(side * 18, 0, 0)), limb);
        parts::appendBox(m, {0.015f, 0.12f, 0.02f}, at({0, side * 0.42f, 0.0f}, Quat::euler(side * -20, 0, 0)), limb);
    }
    // Half of 0.95 is 0.475, about the height at which the outer limb pieces end.
    parts::appendBox(m, {0.003f, 0.95f, 0.003f}, at({0, 0, -0.06f}), {0.85f, 0.85f, 0.8f});  // string
    // Set off to the side in X so that the arrow passes beside the grip, not through its middle.
    // It ends at z = 0.6, where the point's base begins.
    parts::appendCylinder(m, 0.004f, 0.7f, 5, at({0.015f, 0, 0.25f}, kAlongZ), kWood);          // arrow
    parts::appendCone(m, 0.01f, 0, 0.04f, 4, at({0.015f, 0, 0.62f}, kAlongZ), kSteel);
    return m;
}

Mesh medicalKit() {
    Mesh m;
    parts::appendBox(m, {0.3f, 0.12f, 0.2f}, at({0, 0.06f, 0}), {0.92f, 0.92f, 0.9f});
    // The two bars of the cross rise 0.0045 above the lid at y = 0.12, so they don't flicker
    // against it. They share height and colour, so their overlap in the middle doesn't show.
    parts::appendBox(m, {0.1f, 0.005f, 0.03f}, at({0, 0.122f, 0}), {0.85f, 0.08f, 0.08f});
    parts::appendBox(m, {0.03f, 0.005f, 0.1f}, at({0, 0.122f, 0}), {0.85f, 0.08f, 0.08f});
    parts::appendBox(m, {0.1f, 0.02f, 0.02f}, at({0, 0.13f, -0.06f}), kBlack);  // handle
    return m;
}

Mesh bodyArmour() {
    Mesh m;
    constexpr Color vest{0.28f, 0.3f, 0.24f};
    parts::appendBox(m, {0.38f, 0.42f, 0.06f}, at({0, 0.21f, 0.07f}), vest);      // front plate
    parts::appendBox(m, {0.38f, 0.42f, 0.06f}, at({0, 0.21f, -0.07f}), vest);     // back plate
    // The shoulder straps are 0.2 deep, which spans both plates from z = -0.1 to 0.1 and joins
    // them.
    for (float side : {-1.0f, 1.0f})
        parts::appendBox(m, {0.08f, 0.04f, 0.2f}, at({side * 0.14f, 0.43f, 0}), Color{0.24f, 0.26f, 0.2f});
    // The pouches are 0.08 wide and 0.1 apart, which leaves gaps of 0.02; their backs sink 0.005
    // into the front plate.
    for (float x : {-0.1f, 0.0f, 0.1f})
        parts::appendBox(m, {0.08f, 0.09f, 0.04f}, at({x, 0.12f, 0.115f}), {0.22f, 0.24f, 0.18f});
    return m;
}

Mesh torch() {
    Mesh m;
    parts::appendCylinder(m, 0.018f, 0.18f, 8, at({0, 0, 0.05f}, kAlongZ), kBlack);
    // With both radii set, appendCone gives a straight cylinder of radius 0.024 here, ending at z
    // = 0.19.
    parts::appendCone(m, 0.018f, 0.03f, 0.05f, 8, at({0, 0, 0.165f}, kAlongZ), kGunMetal);
    // Taken before the disc is appended, so only the lens glows. The disc lies 0.001 in front of
    // the head to keep the two surfaces apart.
    const std::size_t lens = m.vertices.size();
    parts::appendDisc(m, 0.027f, 8, at({0, 0, 0.191f}, kAlongZ), {1.0f, 0.95f, 0.7f});
    parts::setEmissive(m, lens, 1);
    return m;
}

// ---- ammunition and explosives -------------------------------------------------------------------

Mesh cartridges(int stuffCode) {
    Mesh m;
    // Each weapon's box has its own stripe colour, so boxes can be told apart at a glance.
    static const std::map<int, Color> stripe = {{0, {0.85f, 0.75f, 0.2f}}, {1, {0.8f, 0.2f, 0.15f}},
                                                {2, {0.2f, 0.45f, 0.8f}},  {3, {0.9f, 0.5f, 0.1f}},
                                                {4, {0.6f, 0.2f, 0.7f}},   {5, {0.2f, 0.7f, 0.3f}},
                                                {8, {0.5f, 0.35f, 0.2f}}};
    // A code without a stripe, such as the -1 that heldModel passes for a loose box, gets the pale
    // band instead of failing.
    const auto it = stripe.find(stuffCode);
    const Color band = it == stripe.end() ? Color{0.9f, 0.9f, 0.85f} : it->second;
    parts::appendBox(m, {0.3f, 0.16f, 0.18f}, at({0, 0.08f, 0}), kOlive);
    // Slightly wider and deeper than the box, so the band stands out from its sides instead of
    // sharing their surface.
    parts::appendBox(m, {0.31f, 0.04f, 0.185f}, at({0, 0.1f, 0}), band);
    parts::appendBox(m, {0.08f, 0.02f, 0.03f}, at({0, 0.17f, 0}), kBlack);  // handle
    for (int i = 0; i < 4; ++i) {  // rounds lying on the lid
        // Gives x = -0.09, -0.03, 0.03 and 0.09, a row centred on the box.
        const float x = -0.09f + 0.06f * static_cast<float>(i);
        parts::appendCylinder(m, 0.008f, 0.045f, 6, at({x, 0.17f, 0.05f}, kAlongZ), kBrass);
    }
    return m;
}

Mesh grenade() {
    Mesh m;
    // The stretch makes the half height 0.035 * 1.25 = 0.04375, so a centre at 0.044 rests the
    // body on the ground. Its top, near 0.088, covers the foot of the fuse at 0.0825.
    parts::appendSphere(m, 0.035f, 8, at({0, 0.044f, 0}, Quat::identity(), {1, 1.25f, 1}), kOlive);
    parts::appendCylinder(m, 0.013f, 0.025f, 6, at({0, 0.095f, 0}), kGunMetal);  // fuse
    parts::appendBox(m, {0.012f, 0.06f, 0.008f}, at({0.02f, 0.075f, 0}, Quat::euler(0, 0, -15)), kSteel);  // lever
    parts::appendCylinder(m, 0.012f, 0.003f, 8, at({-0.018f, 0.1f, 0}, Quat::euler(0, 0, 90)), kSteel);  // pin ring
    return m;
}

Mesh mine() {
    Mesh m;
    parts::appendCylinder(m, 0.15f, 0.05f, 10, at({0, 0.025f, 0}), kOlive);
    parts::appendCylinder(m, 0.09f, 0.02f, 10, at({0, 0.06f, 0}), {0.4f, 0.42f, 0.38f});  // pressure plate
    // The lamp must come last, since setEmissive lights the vertices from here to the end. It sits
    // at x = 0.11, clear of the pressure plate's 0.09 radius.
    const std::size_t lamp = m.vertices.size();
    parts::appendSphere(m, 0.012f, 6, at({0.11f, 0.055f, 0}), {1, 0.1f, 0.05f});
    parts::setEmissive(m, lamp, 1);
    return m;
}

Mesh explosiveBarrel() {
    Mesh m;
    constexpr Color red{0.7f, 0.12f, 0.08f};
    parts::appendCylinder(m, 0.3f, 0.88f, 12, at({0, 0.44f, 0}), red);
    // The radii are stepped so no two surfaces coincide: body 0.3, hazard band 0.305, hoops 0.31.
    for (float y : {0.05f, 0.3f, 0.58f, 0.83f})  // rolling hoops
        parts::appendCylinder(m, 0.31f, 0.03f, 12, at({0, y, 0}), {0.5f, 0.08f, 0.05f});
    parts::appendCylinder(m, 0.305f, 0.1f, 12, at({0, 0.44f, 0}), {0.95f, 0.8f, 0.1f});  // hazard band
    parts::appendCylinder(m, 0.04f, 0.02f, 6, at({0.15f, 0.89f, 0}), kGunMetal);           // bung
    return m;
}

// ---- supplies ------------------------------------------------------------------------------------

Mesh food() {
    Mesh m;
    parts::appendBox(m, {0.22f, 0.08f, 0.14f}, at({0, 0.04f, 0}), {0.6f, 0.5f, 0.32f});        // ration pack
    parts::appendBox(m, {0.225f, 0.025f, 0.145f}, at({0, 0.05f, 0}), {0.35f, 0.4f, 0.2f});
    parts::appendCylinder(m, 0.04f, 0.09f, 8, at({0.17f, 0.045f, 0.02f}), {0.7f, 0.7f, 0.72f});  // tin
    // A label is a shorter cylinder 0.001 wider than the tin, so it shows as a band around it.
    parts::appendCylinder(m, 0.041f, 0.05f, 8, at({0.17f, 0.045f, 0.02f}), {0.85f, 0.3f, 0.1f});  // label
    return m;
}

Mesh water() {
    Mesh m;
    parts::appendCylinder(m, 0.04f, 0.2f, 10, at({0, 0.1f, 0}), {0.35f, 0.6f, 0.9f});
    // Both radii are set, so the shoulder is a cylinder of radius 0.0275 from y = 0.2 to 0.24; the
    // cap starts just below its top.
    parts::appendCone(m, 0.04f, 0.015f, 0.04f, 10, at({0, 0.22f, 0}), {0.35f, 0.6f, 0.9f});
    parts::appendCylinder(m, 0.017f, 0.025f, 8, at({0, 0.25f, 0}), {0.1f, 0.3f, 0.75f});  // cap
    parts::appendCylinder(m, 0.041f, 0.07f, 10, at({0, 0.1f, 0}), {0.95f, 0.95f, 0.95f});  // label
    return m;
}

// ---- effects -------------------------------------------------------------------------------------

Mesh bullet() {
    Mesh m;
    parts::appendCylinder(m, 0.006f, 0.03f, 6, at({0, 0, 0}, kAlongZ), kBrass);
    parts::appendCone(m, 0.006f, 0.0f, 0.015f, 6, at({0, 0, 0.022f}, kAlongZ), {0.72f, 0.42f, 0.2f});
    // A faint tracer so a bullet in flight can be seen.
    const std::size_t trail = m.vertices.size();
    // Trails behind the bullet, from z = -0.135 up to the case's rear end at -0.015. It is
    // appended last so that the case and tip don't glow.
    parts::appendCylinder(m, 0.003f, 0.12f, 4, at({0, 0, -0.075f}, kAlongZ), {1, 0.85f, 0.4f});
    parts::setEmissive(m, trail, 1);
    return m;
}

Mesh muzzleFlash() {
    Mesh m;
    parts::appendCone(m, 0.035f, 0.0f, 0.16f, 6, at({0, 0, 0.08f}, kAlongZ), {1, 0.85f, 0.35f});
    // The right-hand rotation applies first: each petal is tilted, then swung about the barrel
    // axis by 0, 90, 180 or 270 degrees. Swapping the factors would no longer spread them evenly
    // around Z.
    for (int i = 0; i < 4; ++i)  // petals around the muzzle
        parts::appendCone(m, 0.015f, 0.0f, 0.08f, 4,
                           at({0, 0, 0.02f}, Quat::euler(0, 0, 90.0f * static_cast<float>(i)) * Quat::euler(-60, 0, 0)),
                           {1, 0.6f, 0.15f});
    parts::setEmissive(m, 0, 1);
    return m;
}

// Overlapping spheres form a cloud that shrinks as it goes. `size` sets both the first radius and
// the spread of the offsets, so the shape stays the same at each scale. A count of zero or less
// gives an empty mesh.
Mesh puff(Color base, float size, int count, float emissive) {
    Mesh m;
    // Fixed offsets: every puff of a kind looks the same and the mesh is built once.
    static const Vec3 offsets[] = {{0, 0, 0},        {0.5f, 0.3f, 0.1f},  {-0.4f, 0.4f, -0.2f}, {0.1f, 0.7f, 0.3f},
                                   {-0.2f, 0.1f, 0.5f}, {0.3f, 0.5f, -0.5f}, {-0.5f, 0.8f, 0.2f},  {0.2f, 1.0f, -0.1f}};
    // The second bound keeps the index within the eight offsets, whatever the count.
    for (int i = 0; i < count && i < 8; ++i) {
        // Each sphere is 8% of `size` smaller than the one before: at size 0.9 the first has
        // radius 0.9 and the eighth 0.396. The shade cycles through 1, 0.94 and 0.88 so that
        // neighbours can be told apart.
        const float s = size * (1.0f - 0.08f * static_cast<float>(i));
        const float shade = 1.0f - 0.06f * static_cast<float>(i % 3);
        parts::appendSphere(m, s, 6, at(offsets[i] * size), {base.r * shade, base.g * shade, base.b * shade});
    }
    parts::setEmissive(m, 0, emissive);
    return m;
}

Mesh explosion() {
    // Each layer is a puff of its own because puff sets one emissive weight for its whole mesh: 1
    // for the fire and its core, 0 for the smoke raised above them.
    Mesh m = puff({1, 0.55f, 0.12f}, 0.9f, 8, 1);
    Mesh core = puff({1, 0.9f, 0.5f}, 0.5f, 4, 1);
    engine::appendMesh(m, core, at({0, 0.2f, 0}));
    Mesh smoke = puff({0.2f, 0.19f, 0.18f}, 0.7f, 6, 0);
    engine::appendMesh(m, smoke, at({0, 1.4f, 0}));
    return m;
}

// ---- lookup --------------------------------------------------------------------------------------

SharedMesh cached(const std::string& key, const std::function<Mesh()>& make) {
    // Lives until the program ends and hands the same read-only mesh to each caller. `make` runs
    // only for a new key, so the key must name everything that changes the result. The map has no
    // lock, so calls must not overlap between threads.
    static std::map<std::string, SharedMesh> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    return cache.emplace(key, std::make_shared<const Mesh>(make())).first->second;
}

// The model of a stuff code as held; empty when the code has none of its own.
std::function<Mesh()> heldModel(int code) {
    // A new model needs a case here, and a look at liesOnItsSide for how it rests as a pickup. The
    // empty function returned by default is what hasWeaponMesh and weaponMesh test for.
    switch (code) {
        case 0: return pistol;
        case 1: return assaultRifle;
        case 2: return shotgun;
        case 3: return submachineGun;
        case 4: return sniperRifle;
        case 5: return rocketLauncher;
        case 6: return combatKnife;
        case 7: return fireAxe;
        case 8: return huntingBow;
        case 9: return food;
        case 10: return water;
        case 11: return medicalKit;
        case 12: return bodyArmour;
        case 13: return torch;
        case 1000: return grenade;
        case 1001: return [] { return cartridges(-1); };
        case 1002: return mine;
        default: return {};
    }
}

// Guns and blades lie on their side when picked up; boxes, bottles and explosives stand as they are.
bool liesOnItsSide(int code) { return code >= 0 && code <= 8; }

Mesh crate() {
    Mesh m;
    parts::appendBox(m, {0.3f, 0.3f, 0.3f}, at({0, 0.15f, 0}), kWood);
    parts::appendBox(m, {0.31f, 0.04f, 0.31f}, at({0, 0.15f, 0}), {0.35f, 0.22f, 0.1f});
    return m;
}

}  // namespace

// Only looks up the builder; no mesh is made. weaponMesh returns a crate for an unknown code, so
// its result can't answer this question.
bool hasWeaponMesh(int stuffCode) { return static_cast<bool>(heldModel(stuffCode)); }

SharedMesh weaponMesh(int stuffCode, WeaponView view) {
    const std::function<Mesh()> held = heldModel(stuffCode);
    // Unknown codes share one crate, and the view makes no difference to it.
    if (!held) return cached("crate", crate);
    if (view == WeaponView::Held) return cached("held " + std::to_string(stuffCode), held);
    // The view is part of the key because both forms of a code may be in use at once. Capturing by
    // reference works since cached calls the builder before it returns and doesn't keep it.
    return cached("pickup " + std::to_string(stuffCode), [&] {
        if (!liesOnItsSide(stuffCode)) return held();
        // On its side, just above the ground, on a faint glowing ring that says "take me".
        Mesh m;
        // The quarter turn about Z leaves the barrel along Z and makes the gun's width its height.
        // The lift allows for that: the rifle's receiver, 0.055 wide, then has its lower side at
        // 0.04 - 0.0275 = 0.0125, just above the ring's top at 0.01.
        engine::appendMesh(m, held(), at({0, 0.04f, 0}, Quat::euler(0, 0, 90)));
        const std::size_t ring = m.vertices.size();
        // Moved forward to z = 0.1 because the models have their origin at the grip and reach
        // further ahead than behind.
        parts::appendCylinder(m, 0.28f, 0.01f, 16, at({0, 0.005f, 0.1f}), {0.8f, 0.75f, 0.45f});
        parts::setEmissive(m, ring, 0.25f);
        return m;
    });
}

// The code is in the key, so each gets its own cached box, even those that share the pale band.
SharedMesh cartridgeBoxMesh(int stuffCode) {
    return cached("cartridges " + std::to_string(stuffCode), [&] { return cartridges(stuffCode); });
}
SharedMesh grenadeMesh() { return cached("grenade", grenade); }
SharedMesh mineMesh() { return cached("mine", mine); }
SharedMesh barrelMesh() { return cached("barrel", explosiveBarrel); }
SharedMesh foodMesh() { return cached("food", food); }
SharedMesh waterMesh() { return cached("water", water); }
SharedMesh bulletMesh() { return cached("bullet", bullet); }
SharedMesh muzzleFlashMesh() { return cached("muzzle flash", muzzleFlash); }
// Six spheres, with radii from 0.06 down to 0.036, and no glow.
SharedMesh bloodPuffMesh() { return cached("blood", [] { return puff({0.6f, 0.04f, 0.03f}, 0.06f, 6, 0); }); }
SharedMesh dustPuffMesh() { return cached("dust", [] { return puff({0.6f, 0.55f, 0.45f}, 0.12f, 7, 0); }); }
SharedMesh explosionMesh() { return cached("explosion", explosion); }

// Adds a renderer that shares the given mesh and sizes its bounding radius to fit. With a null
// mesh the radius keeps its default.
engine::MeshRenderer& addMeshRenderer(engine::GameObject& object, SharedMesh mesh) {
    auto& r = object.addComponent<engine::MeshRenderer>();
    r.mesh = engine::MeshKind::Custom;
    r.customMesh = std::move(mesh);
    if (r.customMesh) {
        Vec3 lo, hi;
        // The radius is measured from the origin, not the box's centre, so it still covers an
        // off-centre mesh however the object turns. A box from (-0.1, 0, -0.2) to (0.3, 0.2, 0.4)
        // gives the length of (0.3, 0.2, 0.4), about 0.54. Bounds with lo.x above hi.x hold no
        // extent and leave the radius unchanged.
        r.customMesh->bounds(lo, hi);
        // The farthest corner of the bounding box from the object's origin.
        if (lo.x <= hi.x)
            r.boundsRadius = Vec3{std::max(-lo.x, hi.x), std::max(-lo.y, hi.y), std::max(-lo.z, hi.z)}.length();
    }
    return r;
}

}  // namespace forgeon::scenes
