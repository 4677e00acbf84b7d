// Index: shapes and angles | shared props (rocks, trees) | one builder per environment | entry
#include "scenes/environment/EnvironmentProps.h"

#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshShapes.h"
#include "engine/world/Water.h"
#include "scenes/environment/EnvironmentGround.h"
#include "scenes/environment/PropPlacer.h"
#include "scenes/environment/WorldRandom.h"

namespace forgeon::scenes {

namespace {

using engine::Color;
using engine::Mesh;
using engine::MeshPlacement;
using engine::Quat;
using engine::Vec3;

constexpr float kPi = engine::kPi;
// Props stand outside the play area so nothing blocks where characters walk.
constexpr float kPropsFrom = kPlayAreaRadius + 4.0f;
constexpr float kPropsTo = kWorldHalfSize - 10.0f;

// ===================================================================== shapes and angles

struct Shapes {
    Mesh box = engine::meshshapes::box();
    Mesh cone6 = engine::meshshapes::cone(6);
    Mesh cone4 = engine::meshshapes::cone(4);
    Mesh cyl = engine::meshshapes::cylinder(6);
    Mesh rock = engine::meshshapes::sphere(4, 6);
};

// Angles in this file: around(r, a) is the point at distance r, a radians clockwise from +x seen
// from above; turn(a) turns a prop a radians counter-clockwise seen from above.
Vec3 around(float r, float a) { return {r * std::cos(a), 0, -r * std::sin(a)}; }
Quat turn(float radians) { return engine::yawRadians(-radians); }

Color mix(Color a, Color b, float t) { return Color::lerp(a, b, engine::clamp01(t)); }
Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A random point between two distances from the origin, evenly spread over the ring's area.
Vec3 ringPoint(WorldRandom& rng, float minR, float maxR) {
    const float a = rng.range(0, 2 * kPi);
    const float r = std::sqrt(rng.range(minR * minR, maxR * maxR));
    return around(r, a);
}

Vec3 onGround(WorldKind kind, Vec3 p) { return {p.x, groundHeight(kind, p.x, p.z), p.z}; }

Mesh single(const Mesh& shape, const MeshPlacement& at, Color tint, float emissive = 0) {
    Mesh m;
    engine::appendMesh(m, shape, at, tint, emissive);
    return m;
}

// ===================================================================== shared props

void addRocks(PropPlacer& props, const Shapes& s, WorldRandom& rng, WorldKind kind, int count, Color colour, float minR,
              float size) {
    for (int i = 0; i < count; ++i) {
        const Vec3 p = ringPoint(rng, minR, kWorldHalfSize - 5);
        const float k = rng.range(0.6f, 1.6f) * size;
        const Color c = mix(colour, shade(colour, 0.7f), rng.next());
        const float y = groundHeight(kind, p.x, p.z) + 0.2f * k;
        // The rock's size is drawn before its turn: the layout players know depends on this order.
        const Vec3 scale{k * rng.range(1.0f, 1.8f), k * rng.range(0.5f, 1.0f), k};
        const float yaw = rng.range(0, kPi);
        auto& rock = props.add("Rock", {p.x, y, p.z}, turn(yaw), single(s.rock, {{}, {}, scale}, c));
        // A box a little inside the round rock, so nothing seems to bump into air.
        PropPlacer::box(rock, {}, scale * 0.8f);
    }
}

void addPine(PropPlacer& props, const Shapes& s, Vec3 base, float h, Color leaves) {
    Mesh m;
    engine::appendMesh(m, s.cyl, {{}, {}, {0.35f, h * 0.35f, 0.35f}}, {0.40f, 0.27f, 0.15f});
    engine::appendMesh(m, s.cone6, {{0, h * 0.25f, 0}, turn(0.3f), {h * 0.45f, h * 0.5f, h * 0.45f}}, leaves);
    engine::appendMesh(m, s.cone6, {{0, h * 0.55f, 0}, turn(0.9f), {h * 0.32f, h * 0.45f, h * 0.32f}},
                       shade(leaves, 1.1f));
    auto& pine = props.add("Pine", base, {}, std::move(m));
    PropPlacer::capsule(pine, {0, h * 0.45f, 0}, 0.3f, h * 0.9f);
}

void addLeafyTree(PropPlacer& props, const Shapes& s, Vec3 base, float h, Color leaves) {
    Mesh m;
    engine::appendMesh(m, s.cyl, {{}, {}, {0.4f, h * 0.5f, 0.4f}}, {0.38f, 0.26f, 0.16f});
    engine::appendMesh(m, s.rock, {{0, h * 0.65f, 0}, {}, {h * 0.55f, h * 0.5f, h * 0.55f}}, leaves);
    auto& tree = props.add("Tree", base, {}, std::move(m));
    PropPlacer::capsule(tree, {0, h * 0.45f, 0}, 0.3f, h * 0.9f);
}

// ===================================================================== one builder per environment

void buildDesert(PropPlacer& props, const Shapes& s, WorldRandom& rng) {
    addRocks(props, s, rng, WorldKind::Desert, 60, {0.55f, 0.40f, 0.28f}, kPropsFrom, 2.2f);
    for (int i = 0; i < 40; ++i) {
        const Vec3 base = onGround(WorldKind::Desert, ringPoint(rng, kPropsFrom, 160));
        const float h = rng.range(1.5f, 3.5f);
        const Color green{0.25f, 0.50f, 0.22f};
        Mesh m;
        engine::appendMesh(m, s.cyl, {{}, {}, {0.45f, h, 0.45f}}, green);
        engine::appendMesh(m, s.cyl, {{0.45f, h * 0.45f, 0}, {}, {0.3f, h * 0.35f, 0.3f}}, green);
        auto& cactus = props.add("Cactus", base, {}, std::move(m));
        PropPlacer::capsule(cactus, {0, h * 0.5f, 0}, 0.3f, h);
    }
}

void buildForest(PropPlacer& props, const Shapes& s, WorldRandom& rng) {
    for (int i = 0; i < 260; ++i) {
        const Vec3 base = onGround(WorldKind::Forest, ringPoint(rng, kPropsFrom, kPropsTo));
        const float h = rng.range(5.0f, 11.0f);
        if (rng.next() < 0.6f)
            addPine(props, s, base, h, mix({0.10f, 0.32f, 0.12f}, {0.18f, 0.42f, 0.15f}, rng.next()));
        else
            addLeafyTree(props, s, base, h * 0.8f, mix({0.22f, 0.48f, 0.16f}, {0.35f, 0.55f, 0.18f}, rng.next()));
    }
    addRocks(props, s, rng, WorldKind::Forest, 30, {0.45f, 0.45f, 0.42f}, kPropsFrom, 1.2f);
}

void buildCave(PropPlacer& props, const Shapes& s, WorldRandom& rng) {
    // A ring of tall rock walls around the floor, open above, with stalagmites and glowing crystals.
    const int wallPieces = 80;
    for (int i = 0; i < wallPieces; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / wallPieces;
        const Vec3 p = around(rng.range(kPropsFrom + 4, kPropsFrom + 12), a);
        const float h = rng.range(18, 30);
        const Color c = mix({0.28f, 0.25f, 0.23f}, {0.20f, 0.18f, 0.17f}, rng.next());
        const Vec3 scale{rng.range(10, 14), h, rng.range(8, 12)};
        auto& wall = props.add("CaveWall", {p.x, h * 0.3f, p.z}, turn(a), single(s.rock, {{}, {}, scale}, c));
        PropPlacer::box(wall, {}, scale * 0.8f);
    }
    for (int i = 0; i < 40; ++i) {
        const Vec3 p = ringPoint(rng, kPlayAreaRadius - 2, kPropsFrom + 4);
        const float h = rng.range(1.5f, 5.0f);
        const float yaw = rng.range(0, kPi);
        auto& stalagmite = props.add("Stalagmite", p, turn(yaw),
                                     single(s.cone6, {{}, {}, {h * 0.4f, h, h * 0.4f}}, {0.33f, 0.30f, 0.27f}));
        PropPlacer::capsule(stalagmite, {0, h * 0.5f, 0}, h * 0.1f, h);
    }
    for (int i = 0; i < 14; ++i) {
        const Vec3 p = ringPoint(rng, kPlayAreaRadius - 4, kPropsFrom);
        const float h = rng.range(0.8f, 1.8f);
        const float yaw = rng.range(0, kPi);
        auto& crystal = props.add("Crystal", p, turn(yaw),
                                  single(s.cone4, {{}, {}, {h * 0.35f, h, h * 0.35f}}, {0.35f, 0.75f, 0.95f}, 0.8f));
        PropPlacer::box(crystal, {0, h * 0.5f, 0}, {h * 0.25f, h, h * 0.25f});
    }
}

void buildVillage(PropPlacer& props, const Shapes& s, WorldRandom& rng) {
    const int houses = 22;
    for (int i = 0; i < houses; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / houses + rng.range(-0.1f, 0.1f);
        const Vec3 p = around(rng.range(kPropsFrom + 4, kPropsFrom + 40), a);
        const float w = rng.range(5, 8), d = rng.range(5, 7), h = rng.range(3, 4.5f);
        const Color wallColour = mix({0.85f, 0.80f, 0.68f}, {0.70f, 0.55f, 0.40f}, rng.next());
        Mesh m;
        engine::appendMesh(m, s.box, {{0, h * 0.5f, 0}, {}, {w, h, d}}, wallColour);
        // A four-sided cone turned an eighth: a hip roof.
        engine::appendMesh(m, s.cone4, {{0, h, 0}, turn(kPi / 4), {w * 1.05f, h * 0.7f, d * 1.05f}},
                           mix({0.60f, 0.22f, 0.15f}, {0.35f, 0.25f, 0.20f}, rng.next()));
        engine::appendMesh(m, s.box, {{-(d * 0.5f), 0.9f, 0}, {}, {1, 1.8f, 0.3f}}, {0.35f, 0.22f, 0.12f});
        // Each house faces the village green.
        auto& house = props.add("House", p, turn(-a), std::move(m));
        // The walls' box reaches a metre into the ground, which dips a little under some houses.
        PropPlacer::box(house, {0, (h - 1) * 0.5f, 0}, {w, h + 1, d});
    }
    const float fence = kPlayAreaRadius + 1;
    const Mesh post = single(s.box, {{0, 0.5f, 0}, {}, {0.2f, 1.0f, 0.2f}}, {0.5f, 0.38f, 0.22f});
    for (int i = 0; i < 90; ++i) {  // fence posts around the village green
        const float a = 2 * kPi * static_cast<float>(i) / 90;
        auto& fencePost = props.add("FencePost", around(fence, a), turn(-a), post);
        PropPlacer::box(fencePost, {0, 0.5f, 0}, {0.2f, 1.0f, 0.2f});
    }
    for (int i = 0; i < 40; ++i) {
        const Vec3 base = onGround(WorldKind::Village, ringPoint(rng, kPropsFrom + 45, kPropsTo));
        addLeafyTree(props, s, base, rng.range(5, 8), {0.25f, 0.50f, 0.18f});
    }
}

void buildMountain(PropPlacer& props, const Shapes& s, WorldRandom& rng) {
    for (int i = 0; i < 9; ++i) {  // distant peaks with snow caps
        const float a = 2 * kPi * static_cast<float>(i) / 9 + rng.range(-0.2f, 0.2f);
        const Vec3 p = around(rng.range(175, 215), a);
        const float h = rng.range(60, 95), w = rng.range(70, 95);
        Mesh m;
        engine::appendMesh(m, s.cone6, {{}, turn(rng.range(0, kPi)), {w, h, w}}, {0.42f, 0.40f, 0.38f});
        engine::appendMesh(m, s.cone6, {{0, h * 0.72f, 0}, turn(rng.range(0, kPi)), {w * 0.29f, h * 0.29f, w * 0.29f}},
                           {0.95f, 0.96f, 0.98f});
        PropPlacer::drawnTriangles(props.add("Peak", p, {}, std::move(m)));
    }
    for (int i = 0; i < 60; ++i) {
        const Vec3 base = onGround(WorldKind::Mountain, ringPoint(rng, kPropsFrom, 150));
        addPine(props, s, base, rng.range(4, 8), {0.12f, 0.30f, 0.14f});
    }
    addRocks(props, s, rng, WorldKind::Mountain, 40, {0.50f, 0.49f, 0.47f}, kPropsFrom, 2.0f);
}

void buildSwamp(engine::GameObject& parent, PropPlacer& props, const Shapes& s, WorldRandom& rng) {
    // Pools of still water laid just above the ground; reeds around them and dead trees further out.
    for (int i = 0; i < 18; ++i) {
        const Vec3 p = ringPoint(rng, 6, 170);
        const float w = rng.range(8, 20), d = rng.range(6, 16);
        engine::GameObject& pool = parent.createChild("Pool");
        pool.transform.position = {p.x, groundHeight(WorldKind::Swamp, p.x, p.z) + 0.06f, p.z};
        pool.transform.rotation = turn(rng.range(0, kPi));
        auto& water = pool.addComponent<engine::Water>();
        water.halfSizeX = w * 0.5f;
        water.halfSizeZ = d * 0.5f;
        water.color = {0.16f, 0.30f, 0.28f, 1};
        water.glow = 0.15f;
        // Reeds are walked through: drawn, without a collider.
        Mesh reeds;
        for (int k = 0; k < 14; ++k) {
            const float rx = rng.range(-w, w) * 0.6f, rz = -(rng.range(-d, d) * 0.6f);
            const float h = rng.range(0.8f, 1.8f);
            engine::appendMesh(reeds, s.cyl, {{rx, 0, rz}, {}, {0.06f, h, 0.06f}}, {0.45f, 0.50f, 0.22f});
        }
        props.add("Reeds", {p.x, 0, p.z}, {}, std::move(reeds));
    }
    for (int i = 0; i < 45; ++i) {
        const Vec3 base = onGround(WorldKind::Swamp, ringPoint(rng, kPropsFrom, kPropsTo));
        const float h = rng.range(4, 8);
        const Color bark{0.25f, 0.22f, 0.18f};
        Mesh m;
        engine::appendMesh(m, s.cyl, {{}, {}, {0.5f, h, 0.5f}}, bark);
        // One bare branch, leaning out.
        engine::appendMesh(m, s.cyl, {{0, h * 0.7f, 0}, Quat::angleAxis(0.9f * engine::kRadToDeg, Vec3::forward()),
                                      {0.2f, h * 0.4f, 0.2f}},
                           bark);
        auto& tree = props.add("DeadTree", base, {}, std::move(m));
        PropPlacer::capsule(tree, {0, h * 0.5f, 0}, 0.3f, h);
    }
}

void buildVolcano(PropPlacer& props, const Shapes& s, WorldRandom& rng) {
    // The volcano itself stands behind the play area with a glowing crater.
    Mesh mountain;
    engine::appendMesh(mountain, s.cone6, {{}, turn(0.2f), {170, 95, 170}}, {0.20f, 0.16f, 0.15f});
    engine::appendMesh(mountain, s.cyl, {{0, 89.5f, 0}, {}, {20, 1.5f, 20}}, {1.0f, 0.35f, 0.05f}, 1.0f);
    PropPlacer::drawnTriangles(props.add("Volcano", {0, 0, 200}, {}, std::move(mountain)));
    for (int i = 0; i < 12; ++i) {  // lava streams across the plain
        const float x = rng.range(-60, 60), z = -rng.range(-70, 60);
        const Vec3 size{rng.range(1.5f, 3.0f), 0.05f, rng.range(12, 30)};
        const float yaw = rng.range(0, kPi);
        auto& lava = props.add("Lava", {x, 0.05f, z}, turn(yaw), single(s.box, {{}, {}, size}, {1.0f, 0.40f, 0.08f}, 1.0f));
        // Lava is walked into, not around: a trigger for whoever makes it hurt.
        auto& area = PropPlacer::box(lava, {}, size);
        area.isTrigger = true;
        area.layer = engine::layers::Default;
        area.blocksNavigation = false;
    }
    addRocks(props, s, rng, WorldKind::Volcano, 60, {0.15f, 0.13f, 0.12f}, kPropsFrom, 2.0f);
}

}  // namespace

// ===================================================================== entry

void buildProps(engine::GameObject& parent, WorldKind kind) {
    engine::GameObject& root = parent.createChild("EnvironmentProps");
    PropPlacer props(root);
    const Shapes s;
    WorldRandom rng(0x9E3779B9u ^ (static_cast<std::uint32_t>(kind) * 2654435761u));
    switch (kind) {
    case WorldKind::Desert: buildDesert(props, s, rng); break;
    case WorldKind::Forest: buildForest(props, s, rng); break;
    case WorldKind::Cave: buildCave(props, s, rng); break;
    case WorldKind::Village: buildVillage(props, s, rng); break;
    case WorldKind::Mountain: buildMountain(props, s, rng); break;
    case WorldKind::Swamp: buildSwamp(root, props, s, rng); break;
    case WorldKind::Volcano: buildVolcano(props, s, rng); break;
    }
}

}  // namespace forgeon::scenes
