// Sections: colours | body parts | head and headgear | the held gun.
#include "scenes/figures/FigureMeshes.h"

#include <memory>

#include "scenes/figures/PartShapes.h"
#include "scenes/figures/PropMeshes.h"

namespace forgeon::scenes {

using engine::Color;
using engine::Mesh;
using engine::Quat;
using parts::Placement;
using parts::at;
using engine::Vec3;

namespace {


// Scales the colour and keeps alpha. Nothing is clamped, so a factor above 1 can push a bright
// channel past 1.
Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Moves the finished mesh into a const shared one, since many figures draw it and none may alter
// it.
engine::SharedMesh share(Mesh m) { return std::make_shared<const Mesh>(std::move(m)); }

// ---- body parts ----------------------------------------------------------------------------------

Mesh hipsMesh(const FigureLook& l, float k, float b) {
    // Coordinates in each part are relative to its own joint. Here and in the other body parts, k
    // scales all lengths and b widens without adding height.
    Mesh m;
    parts::appendBox(m, {0.34f * k * b, 0.2f * k, 0.21f * k * b}, at({0, -0.02f * k, 0}), l.trousers);
    // Slightly wider and deeper than the hips box, so the belt stands out instead of lying in the
    // same plane.
    parts::appendBox(m, {0.36f * k * b, 0.05f * k, 0.23f * k * b}, at({0, 0.07f * k, 0}), l.accent);  // belt
    return m;
}

Mesh torsoMesh(const FigureLook& l, float k, float b) {
    Mesh m;
    // A bulk of 1.5 gives a chest 0.6 k wide, while the heights below depend on k alone.
    const float w = 0.4f * k * b, d = 0.22f * k * b;
    // Narrower at the waist, broad at the shoulders.
    parts::appendBox(m, {w * 0.85f, 0.24f * k, d * 0.95f}, at({0, 0.12f * k, 0}), l.shirt);
    // The chest starts at 0.22 k and the waist ends at 0.24 k; the overlap leaves no gap between
    // them. The neck base then starts at 0.5 k, where the chest ends.
    parts::appendBox(m, {w, 0.28f * k, d}, at({0, 0.36f * k, 0}), shade(l.shirt, 1.06f));
    parts::appendBox(m, {w * 0.3f, 0.06f * k, d * 0.6f}, at({0, 0.53f * k, 0}), l.skin);  // neck base
    if (l.vest) {
        // Wider and deeper than the chest so that it encloses the shirt; an equal size would make
        // the faces flicker.
        parts::appendBox(m, {w * 1.04f, 0.36f * k, d * 1.18f}, at({0, 0.3f * k, 0}), shade(l.accent, 0.9f));
        // The pouches move apart with bulk but keep their own size.
        for (float x : {-0.1f, 0.0f, 0.1f})  // pouches
            parts::appendBox(m, {0.07f * k, 0.08f * k, 0.05f * k}, at({x * k * b, 0.22f * k, d * 0.62f}),
                              shade(l.accent, 0.7f));
    }
    if (l.backpack)
        parts::appendBox(m, {w * 0.8f, 0.36f * k, 0.16f * k}, at({0, 0.3f * k, -d * 0.5f - 0.08f * k}),
                          shade(l.trousers, 0.85f));
    if (l.tornClothes) {
        // Rags hanging from the hem and dark wounds on the chest.
        for (int i = 0; i < 4; ++i) {
            // The four rags sit at -0.15, -0.05, 0.05 and 0.15 before scaling, tilt by -16, -8, 0
            // and 8 degrees, and alternate between short and long.
            const float x = (-0.15f + 0.1f * static_cast<float>(i)) * k * b;
            parts::appendBox(m, {0.06f * k, (0.06f + 0.03f * static_cast<float>(i % 2)) * k, d * 0.9f},
                              at({x, -0.01f * k, 0}, Quat::euler(0, 0, 8.0f * static_cast<float>(i - 2))), shade(l.shirt, 0.8f));
        }
        // Centred just in front of the chest's face at half of d, so the thin box shows on the
        // surface.
        parts::appendBox(m, {0.1f * k, 0.07f * k, 0.02f * k}, at({0.07f * k * b, 0.34f * k, d * 0.51f}), l.accent);
        parts::appendBox(m, {0.06f * k, 0.12f * k, 0.02f * k}, at({-0.1f * k * b, 0.2f * k, d * 0.5f}),
                          shade(l.accent, 0.8f));
    }
    if (l.kind == FigureKind::Soldier && !l.vest)  // shoulder boards and buttons of a dress uniform
        for (float side : {-1.0f, 1.0f})
            parts::appendBox(m, {0.1f * k, 0.025f * k, 0.1f * k}, at({side * w * 0.4f, 0.5f * k, 0}), l.accent);
    return m;
}

Mesh upperArmMesh(const FigureLook& l, float k, float b) {
    Mesh m;
    const float t = 0.11f * k * b;
    // Wider than the arm and set around the joint, so it covers the seam with the torso when the
    // arm swings.
    parts::appendBox(m, {t * 1.15f, 0.12f * k, t * 1.15f}, at({0, -0.02f * k, 0}), shade(l.shirt, 1.04f));  // shoulder
    // All three conditions must hold. The runner with bulk 0.82 has bare arms; the walker at
    // exactly 1 keeps its sleeves.
    const bool bare = l.tornClothes && l.kind == FigureKind::Zombie && l.bulk < 1;
    parts::appendBox(m, {t, 0.3f * k, t}, at({0, -0.16f * k, 0}), bare ? l.skin : l.shirt);
    return m;
}

Mesh forearmMesh(const FigureLook& l, float k, float b) {
    Mesh m;
    const float t = 0.095f * k * b;
    parts::appendBox(m, {t, 0.26f * k, t}, at({0, -0.13f * k, 0}), l.tornClothes ? l.skin : shade(l.shirt, 0.95f));
    // Starts at -0.25 k, just above the forearm's end at -0.26 k. Its centre at -0.3 k is where
    // buildFigure puts the gun, so the two must move together.
    parts::appendBox(m, {t * 1.05f, 0.1f * k, t * 0.7f}, at({0, -0.3f * k, 0}), l.skin);  // hand
    if (l.kind == FigureKind::Zombie)  // claws
        for (float x : {-0.025f, 0.0f, 0.025f})
            parts::appendCone(m, 0.01f * k, 0, 0.05f * k, 4, at({x * k, -0.37f * k, 0}, Quat::euler(180, 0, 0)),
                               shade(l.skin, 0.6f));
    return m;
}

Mesh thighMesh(const FigureLook& l, float k, float b) {
    Mesh m;
    // Reaches 0.02 k above the hip joint, which keeps the thigh joined to the hips as the leg
    // swings.
    parts::appendBox(m, {0.15f * k * b, 0.44f * k, 0.16f * k * b}, at({0, -0.2f * k, 0}), l.trousers);
    return m;
}

Mesh shinMesh(const FigureLook& l, float k, float b) {
    Mesh m;
    const bool ragged = l.tornClothes;
    parts::appendBox(m, {0.13f * k * b, 0.4f * k, 0.14f * k * b}, at({0, -0.2f * k, 0}),
                      ragged ? shade(l.trousers, 0.9f) : l.trousers);
    if (ragged)  // torn trouser leg showing skin
        parts::appendBox(m, {0.12f * k * b, 0.1f * k, 0.13f * k * b}, at({0, -0.33f * k, 0}), l.skin);
    // Shifted forward so the toe reaches 0.18 k in front of the joint and the heel only 0.09 k
    // behind. The length ignores bulk.
    parts::appendBox(m, {0.14f * k * b, 0.1f * k, 0.27f * k}, at({0, -0.42f * k, 0.045f * k}), l.boots);
    return m;
}

// ---- head and headgear ---------------------------------------------------------------------------

Mesh headMesh(const FigureLook& l, float k) {
    // Takes no bulk, so a broad figure's head is no wider than a slim one's at the same size.
    Mesh m;
    parts::appendCylinder(m, 0.06f * k, 0.08f * k, 6, at({0, 0.03f * k, 0}), l.skin);  // neck
    parts::appendBox(m, {0.22f * k, 0.25f * k, 0.24f * k}, at({0, 0.18f * k, 0}), l.skin);
    parts::appendBox(m, {0.08f * k, 0.06f * k, 0.05f * k}, at({0, 0.15f * k, 0.13f * k}), shade(l.skin, 0.92f));  // nose
    const bool zombie = l.kind == FigureKind::Zombie;
    const Color eye = zombie ? Color{0.95f, 0.9f, 0.35f} : Color{0.1f, 0.1f, 0.12f};
    // Remembers where the eye vertices begin. The glow must be set straight after the eyes are
    // added and before the mouth, or the mouth would glow too.
    const std::size_t eyesFrom = m.vertices.size();
    for (float x : {-0.055f, 0.055f})
        parts::appendBox(m, {0.045f * k, 0.03f * k, 0.02f * k}, at({x * k, 0.21f * k, 0.121f * k}), eye);
    if (zombie) parts::setEmissive(m, eyesFrom, 0.6f);  // eyes that glow in the dark
    // Mouth: a gaping dark one for the dead, a line for the living.
    parts::appendBox(m, {0.1f * k, zombie ? 0.05f * k : 0.015f * k, 0.02f * k}, at({0, 0.09f * k, 0.121f * k}),
                      zombie ? Color{0.25f, 0.05f, 0.05f} : shade(l.skin, 0.6f));
    if (zombie) {  // patches of hair and a wound on the scalp
        parts::appendBox(m, {0.12f * k, 0.03f * k, 0.14f * k}, at({-0.03f * k, 0.31f * k, -0.02f * k}),
                          Color{0.2f, 0.18f, 0.12f});
        parts::appendBox(m, {0.06f * k, 0.02f * k, 0.06f * k}, at({0.06f * k, 0.305f * k, 0.05f * k}), l.accent);
    } else if (l.headgear == Headgear::None || l.headgear == Headgear::Bandana) {
        // Only hair that can be seen is drawn: the other headgear covers the crown, while the
        // bandana ends at 0.29 k and leaves the hair above it, up to 0.335 k, in view.
        parts::appendBox(m, {0.23f * k, 0.05f * k, 0.25f * k}, at({0, 0.31f * k, -0.005f * k}), Color{0.22f, 0.15f, 0.08f});
    }
    const Color g = l.headgearColor;
    switch (l.headgear) {
        case Headgear::Helmet:
            // Flattened to 0.7 of its height, the dome tops out near 0.38 k, clear of the head box
            // that ends at 0.305 k.
            parts::appendSphere(m, 0.155f * k, 10, at({0, 0.27f * k, 0}, Quat::identity(), {1, 0.7f, 1.05f}), g);
            parts::appendCylinder(m, 0.165f * k, 0.02f * k, 10, at({0, 0.255f * k, 0}), shade(g, 0.85f));  // rim
            break;
        case Headgear::Cap:
            parts::appendCylinder(m, 0.125f * k, 0.08f * k, 10, at({0, 0.33f * k, 0}), g);
            parts::appendBox(m, {0.2f * k, 0.015f * k, 0.1f * k}, at({0, 0.3f * k, 0.15f * k}), shade(g, 0.8f));  // peak
            // Set just beyond the cap's radius of 0.125 k; any further back and the crown would
            // swallow it.
            parts::appendBox(m, {0.05f * k, 0.04f * k, 0.01f * k}, at({0, 0.34f * k, 0.126f * k}), l.accent);  // badge
            break;
        case Headgear::Beret:
            parts::appendCylinder(m, 0.13f * k, 0.05f * k, 10,
                                   at({0.02f * k, 0.32f * k, 0}, Quat::euler(0, 0, -12), {1.05f, 1, 1}), g);
            break;
        case Headgear::Hood:
            // The layers step forward so each shows in front of the last: the hood ends at 0.115
            // k, the dark opening at 0.135 k and the face at 0.143 k. The opening is a little
            // larger than the face, which leaves a dark border.
            parts::appendBox(m, {0.27f * k, 0.3f * k, 0.28f * k}, at({0, 0.2f * k, -0.025f * k}), g);
            parts::appendBox(m, {0.18f * k, 0.18f * k, 0.02f * k}, at({0, 0.18f * k, 0.125f * k}), shade(g, 0.5f));
            // the face shows through the opening
            parts::appendBox(m, {0.16f * k, 0.16f * k, 0.02f * k}, at({0, 0.18f * k, 0.133f * k}), l.skin);
            // The first pair of eyes ends at 0.131 k, buried behind the face panel, so a smaller
            // pair is drawn again in front of it.
            for (float x : {-0.04f, 0.04f})
                parts::appendBox(m, {0.03f * k, 0.02f * k, 0.01f * k}, at({x * k, 0.21f * k, 0.145f * k}), eye);
            break;
        case Headgear::Bandana:
            // Only slightly larger than the head and the hair box, enough to wrap both without
            // sinking into them.
            parts::appendBox(m, {0.235f * k, 0.06f * k, 0.255f * k}, at({0, 0.26f * k, 0}), g);
            parts::appendBox(m, {0.04f * k, 0.1f * k, 0.03f * k}, at({0.02f * k, 0.22f * k, -0.13f * k}), g);  // knot
            break;
        case Headgear::None:
            break;
    }
    return m;
}

// ---- the held gun --------------------------------------------------------------------------------

int stuffCodeOf(HeldGun g) {
    // These numbers are the codes weaponMesh takes, so they must follow its numbering and not the
    // order of HeldGun.
    switch (g) {
        case HeldGun::Pistol: return 0;
        case HeldGun::Rifle: return 1;
        case HeldGun::Shotgun: return 2;
        case HeldGun::SubmachineGun: return 3;
        case HeldGun::SniperRifle: return 4;
        case HeldGun::None: break;
    }
    // Reached for bare hands; a negative value tells the caller to ask for no gun mesh.
    return -1;
}

}  // namespace

FigureMeshes FigureMeshes::of(const FigureLook& look, const FigureRig& rig) {
    const float k = rig.size, b = rig.bulk;
    FigureMeshes f;
    f.hips = share(hipsMesh(look, k, b));
    f.torso = share(torsoMesh(look, k, b));
    f.head = share(headMesh(look, k));
    // Left and right share one mesh, which works because the limb shapes are symmetrical. A detail
    // added to one side of a limb would appear unmirrored on both.
    f.armL = f.armR = share(upperArmMesh(look, k, b));
    f.forearmL = f.forearmR = share(forearmMesh(look, k, b));
    f.legL = f.legR = share(thighMesh(look, k, b));
    f.shinL = f.shinR = share(shinMesh(look, k, b));
    // With no gun the mesh stays empty, and buildFigure checks that before adding the part. The
    // figure's size is not passed on, so a rifle is the same mesh for tall and short figures.
    if (const int code = stuffCodeOf(look.gun); code >= 0) f.gun = weaponMesh(code, WeaponView::Held);
    return f;
}

}  // namespace forgeon::scenes
