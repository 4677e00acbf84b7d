// Index: shapes and angles | shared props (rocks, trees) | one builder per environment | entry
#include "scenes/environment/EnvironmentProps.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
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
    engine::setSurface(m, 0, engine::Surface::Wood);  // the trunk; the leaves are the pine's own
    engine::appendMesh(m, s.cone6, {{0, h * 0.25f, 0}, turn(0.3f), {h * 0.45f, h * 0.5f, h * 0.45f}}, leaves);
    engine::appendMesh(m, s.cone6, {{0, h * 0.55f, 0}, turn(0.9f), {h * 0.32f, h * 0.45f, h * 0.32f}},
                       shade(leaves, 1.1f));
    auto& pine = props.add("Pine", base, {}, std::move(m));
    PropPlacer::capsule(pine, {0, h * 0.45f, 0}, 0.3f, h * 0.9f);
}

void addLeafyTree(PropPlacer& props, const Shapes& s, Vec3 base, float h, Color leaves) {
    Mesh m;
    engine::appendMesh(m, s.cyl, {{}, {}, {0.4f, h * 0.5f, 0.4f}}, {0.38f, 0.26f, 0.16f});
    engine::setSurface(m, 0, engine::Surface::Wood);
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

// A torch: a pole with a glowing flame and the point light it casts.
void addTorch(PropPlacer& props, const Shapes& s, Vec3 base, float height) {
    Mesh m;
    engine::appendMesh(m, s.cyl, {{}, {}, {0.16f, height, 0.16f}}, {0.30f, 0.20f, 0.12f});
    engine::appendMesh(m, s.cyl, {{0, height, 0}, {}, {0.34f, 0.22f, 0.34f}}, {0.20f, 0.18f, 0.16f});
    engine::appendMesh(m, s.cone6, {{0, height + 0.2f, 0}, {}, {0.36f, 0.75f, 0.36f}}, {1.0f, 0.62f, 0.18f}, 1.0f);
    engine::appendMesh(m, s.cone4, {{0, height + 0.25f, 0}, turn(0.4f), {0.18f, 0.45f, 0.18f}}, {1.0f, 0.92f, 0.55f}, 1.0f);
    auto& torch = props.add("Torch", base, {}, std::move(m));
    PropPlacer::capsule(torch, {0, height * 0.5f, 0}, 0.15f, height);
    engine::GameObject& flame = torch.createChild("TorchLight");
    flame.transform.position = {0, height + 0.6f, 0};
    auto& light = flame.addComponent<engine::Light>();
    light.kind = engine::LightKind::Point;
    light.color = {1.0f, 0.62f, 0.30f, 1};
    light.intensity = 1.5f;
    light.range = 30.0f;
}

// The cave's roof: a low vault of rough rock over the whole floor, with stalactites hanging from it.
Mesh caveRoof(const Shapes& s, WorldRandom& rng) {
    constexpr int rings = 14, segments = 40;
    constexpr float radius = 118.0f, crown = 34.0f, eaves = 8.0f;
    Mesh m;
    // Rings from the crown out to the eaves, where the vault meets the walls; each vertex pushed
    // in or out a little, so the rock is not smooth.
    std::vector<float> bump(static_cast<std::size_t>((rings + 1) * segments));
    for (float& b : bump) b = rng.range(-2.2f, 2.2f);
    auto at = [&](int ring, int seg) {
        const float t = static_cast<float>(ring) / rings;
        const float a = 2 * kPi * static_cast<float>(seg % segments) / segments;
        const float r = radius * t;
        const float h = eaves + (crown - eaves) * std::cos(t * kPi * 0.5f) +
                        (ring > 0 && ring < rings ? bump[static_cast<std::size_t>(ring * segments + seg % segments)] : 0);
        return Vec3{r * std::cos(a), h, -r * std::sin(a)};
    };
    const Color rock{0.26f, 0.23f, 0.21f};
    for (int ring = 0; ring < rings; ++ring)
        for (int seg = 0; seg < segments; ++seg) {
            const Vec3 a = at(ring, seg), b = at(ring + 1, seg), c = at(ring + 1, seg + 1), d = at(ring, seg + 1);
            // Normals face down into the cave, where it is seen from.
            const Vec3 n = Vec3::cross(c - a, b - a).normalized();
            const Color tint = mix(rock, shade(rock, 0.75f), rng.next());
            const auto base = static_cast<std::uint32_t>(m.vertices.size());
            for (const Vec3& p : {a, b, c, d}) m.vertices.push_back({p, n.y > 0 ? n * -1.0f : n, tint, 0});
            m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    for (int i = 0; i < 70; ++i) {
        const Vec3 p = ringPoint(rng, 6, radius * 0.85f);
        const float t = std::hypot(p.x, p.z) / radius;
        const float roof = eaves + (crown - eaves) * std::cos(t * kPi * 0.5f);
        const float len = rng.range(2.0f, 6.0f);
        // A cone turned upside down, its base in the rock.
        engine::appendMesh(m, s.cone6,
                           {{p.x, roof + 0.5f, p.z}, Quat::angleAxis(180, Vec3::right()), {len * 0.35f, len, len * 0.35f}},
                           {0.30f, 0.27f, 0.24f});
    }
    return m;
}

void buildCave(PropPlacer& props, const Shapes& s, WorldRandom& rng) {
    // A ring of tall rock walls around the floor, closed above by the vault, with stalagmites and
    // glowing crystals; torches light the floor.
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
        PropPlacer::box(crystal, {}, {h * 0.25f, h, h * 0.25f});
    }
    // The vault is only seen: nothing walks up there.
    props.add("CaveRoof", {}, {}, caveRoof(s, rng));
    // Torches on the floor's edge and between the spawn rows and the start, clear of both.
    const Vec3 torches[] = {{-52, 0, -22}, {52, 0, -22}, {-46, 0, 20}, {46, 0, 20},
                            {-20, 0, -58}, {20, 0, -58}, {-14, 0, 22}, {14, 0, 22}};
    for (const Vec3& at : torches) addTorch(props, s, at, 2.4f);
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
        engine::setSurface(m, 0, engine::Surface::Stone);
        // A four-sided cone turned an eighth: a hip roof, of wooden shingles like the door.
        engine::appendMesh(m, s.cone4, {{0, h, 0}, turn(kPi / 4), {w * 1.05f, h * 0.7f, d * 1.05f}},
                           mix({0.60f, 0.22f, 0.15f}, {0.35f, 0.25f, 0.20f}, rng.next()));
        engine::appendMesh(m, s.box, {{-(d * 0.5f), 0.9f, 0}, {}, {1, 1.8f, 0.3f}}, {0.35f, 0.22f, 0.12f});
        engine::setPlainSurface(m, engine::Surface::Wood);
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
        const std::size_t cap = m.vertices.size();
        engine::appendMesh(m, s.cone6, {{0, h * 0.72f, 0}, turn(rng.range(0, kPi)), {w * 0.29f, h * 0.29f, w * 0.29f}},
                           {0.95f, 0.96f, 0.98f});
        engine::setSurface(m, cap, engine::Surface::Snow);
        PropPlacer::drawnTriangles(props.add("Peak", p, {}, std::move(m)));
    }
    for (int i = 0; i < 60; ++i) {
        const Vec3 base = onGround(WorldKind::Mountain, ringPoint(rng, kPropsFrom, 150));
        addPine(props, s, base, rng.range(4, 8), {0.12f, 0.30f, 0.14f});
    }
    addRocks(props, s, rng, WorldKind::Mountain, 40, {0.50f, 0.49f, 0.47f}, kPropsFrom, 2.0f);
}

// A tree dead for years: a grey trunk, a broken top and a few bare branches reaching out.
void addDeadTree(PropPlacer& props, const Shapes& s, WorldRandom& rng, Vec3 base) {
    const float h = rng.range(4.5f, 9.0f);
    const Color bark = mix({0.27f, 0.24f, 0.20f}, {0.38f, 0.36f, 0.33f}, rng.next());
    Mesh m;
    engine::appendMesh(m, s.cyl, {{}, turn(rng.range(0, kPi)), {0.55f, h, 0.55f}}, bark);
    engine::appendMesh(m, s.cone6, {{0, h, 0}, {}, {0.5f, 0.9f, 0.5f}}, shade(bark, 0.9f));
    const int branches = 2 + static_cast<int>(rng.next() * 3);
    for (int b = 0; b < branches; ++b) {
        const float y = h * rng.range(0.45f, 0.9f), len = h * rng.range(0.25f, 0.45f);
        const Quat lean = turn(rng.range(0, 2 * kPi)) * Quat::angleAxis(rng.range(40, 70), Vec3::forward());
        engine::appendMesh(m, s.cyl, {{0, y, 0}, lean, {0.18f, len, 0.18f}}, bark);
    }
    auto& tree = props.add("DeadTree", base, {}, std::move(m));
    PropPlacer::capsule(tree, {0, h * 0.5f, 0}, 0.3f, h);
}

// A clump of reeds with brown heads; walked through, so drawn only.
void addReeds(Mesh& into, const Shapes& s, WorldRandom& rng, Vec3 at) {
    const int stems = 7 + static_cast<int>(rng.next() * 6);
    for (int k = 0; k < stems; ++k) {
        const float rx = rng.range(-1.2f, 1.2f), rz = rng.range(-1.2f, 1.2f);
        const float h = rng.range(1.4f, 2.8f);
        const Quat sway = Quat::angleAxis(rng.range(-10, 10), Vec3::forward()) * Quat::angleAxis(rng.range(-10, 10), Vec3::right());
        const Vec3 foot{at.x + rx, at.y - 0.2f, at.z + rz};
        // Thin four-sided spikes: hundreds of clumps stay light to draw.
        engine::appendMesh(into, s.cone4, {foot, sway, {0.12f, h, 0.12f}}, mix({0.40f, 0.48f, 0.20f}, {0.55f, 0.55f, 0.28f}, rng.next()));
        if (rng.next() < 0.3f)
            engine::appendMesh(into, s.cone4, {foot + sway * Vec3{0, h * 0.62f, 0}, sway, {0.16f, h * 0.25f, 0.16f}}, {0.36f, 0.24f, 0.13f});
    }
}

void buildSwamp(engine::GameObject& parent, PropPlacer& props, const Shapes& s, WorldRandom& rng) {
    // Open water over every hollow of the marsh around the play area: still sheets at the water
    // line, which the hummocks rise out of. Laid in tiles, and only where some ground lies below
    // the line, so no water is drawn (and hidden again) under dry land.
    constexpr int kTiles = 12;
    constexpr float kTile = 2 * kWorldHalfSize / kTiles;
    for (int tz = 0; tz < kTiles; ++tz)
        for (int tx = 0; tx < kTiles; ++tx) {
            const float x0 = -kWorldHalfSize + kTile * static_cast<float>(tx), z0 = -kWorldHalfSize + kTile * static_cast<float>(tz);
            bool wet = false;
            for (int j = 0; j <= 8 && !wet; ++j)
                for (int i = 0; i <= 8 && !wet; ++i)
                    wet = groundHeight(WorldKind::Swamp, x0 + kTile * static_cast<float>(i) / 8,
                                       z0 + kTile * static_cast<float>(j) / 8) < kSwampWaterLevel;
            if (!wet) continue;
            engine::GameObject& marsh = parent.createChild("MarshWater");
            marsh.transform.position = {x0 + kTile / 2, kSwampWaterLevel, z0 + kTile / 2};
            auto& water = marsh.addComponent<engine::Water>();
            water.halfSizeX = water.halfSizeZ = kTile / 2;
            water.color = {0.14f, 0.24f, 0.20f, 1};
            water.glow = 0.12f;
        }
    // Reeds along every shore: where the ground comes up to the water line.
    Mesh reeds, pads;
    int clumps = 0;
    for (int tries = 0; tries < 6000 && clumps < 170; ++tries) {
        const Vec3 p = ringPoint(rng, 20, kWorldHalfSize - 12);
        const float h = groundHeight(WorldKind::Swamp, p.x, p.z);
        const bool shore = std::fabs(h - kSwampWaterLevel) < 0.35f;
        if (!shore) continue;
        addReeds(reeds, s, rng, {p.x, std::max(h, kSwampWaterLevel), p.z});
        ++clumps;
        // Lily pads float out on the water beside some clumps.
        if (rng.next() < 0.4f)
            for (int k = 0; k < 3; ++k)
                engine::appendMesh(pads, engine::meshshapes::disc(7),
                                   {{p.x + rng.range(-4, 4), kSwampWaterLevel + 0.04f, p.z + rng.range(-4, 4)}, {},
                                    {rng.range(0.6f, 1.2f), 1, rng.range(0.6f, 1.2f)}},
                                   {0.22f, 0.42f, 0.16f});
    }
    props.add("Reeds", {}, {}, std::move(reeds));
    props.add("LilyPads", {}, {}, std::move(pads));
    // Dead trees on the hummocks, standing out of the water, and a few leaning at the play area's edge.
    int trees = 0;
    for (int tries = 0; tries < 2000 && trees < 55; ++tries) {
        const Vec3 p = ringPoint(rng, kPropsFrom, kPropsTo);
        const float h = groundHeight(WorldKind::Swamp, p.x, p.z);
        if (h < kSwampWaterLevel - 0.6f) continue;
        addDeadTree(props, s, rng, {p.x, h, p.z});
        ++trees;
    }
    // Tussocks of marsh grass on the dry ground.
    addRocks(props, s, rng, WorldKind::Swamp, 25, {0.25f, 0.30f, 0.14f}, kPropsFrom, 1.0f);
}

// A flow of lava: a glowing ribbon laid on the ground from `from` downhill along `heading`.
Mesh lavaFlow(WorldRandom& rng, Vec3 from, float heading, float length, float width) {
    Mesh m;
    constexpr int steps = 28;
    const float wiggle = rng.range(0.6f, 1.4f), phase = rng.range(0, 2 * kPi);
    Vec3 p = from;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        const float a = heading + 0.25f * std::sin(t * 5 * wiggle + phase);
        const Vec3 dir{std::cos(a), 0, -std::sin(a)};
        const Vec3 side{-dir.z, 0, dir.x};
        const float half = width * (0.5f + 0.7f * t) * 0.5f;
        for (float k : {-1.0f, 1.0f}) {
            const Vec3 q = p + side * (half * k);
            // The hot core glows brighter than the crusting edges.
            m.vertices.push_back({{q.x, sampledGroundHeight(WorldKind::Volcano, q.x, q.z) + 0.25f, q.z}, {0, 1, 0},
                                  mix({1.0f, 0.55f, 0.10f}, {0.85f, 0.20f, 0.04f}, t), 1.0f});
        }
        p += dir * (length / steps);
    }
    for (std::uint32_t i = 0; i < steps; ++i) {
        const std::uint32_t a = 2 * i;
        m.indices.insert(m.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    return m;
}

void addLavaGlow(engine::GameObject& parent, Vec3 at, float range) {
    engine::GameObject& glow = parent.createChild("LavaGlow");
    glow.transform.position = at;
    auto& light = glow.addComponent<engine::Light>();
    light.kind = engine::LightKind::Point;
    light.color = {1.0f, 0.45f, 0.15f, 1};
    light.intensity = 1.6f;
    light.range = range;
}

void buildVolcano(engine::GameObject& parent, PropPlacer& props, const Shapes& s, WorldRandom& rng) {
    // The cone is the ground itself (see the ground's height); its crater holds a lake of lava and
    // flows run from the rim down the flanks towards the plain.
    const Vec3 c = kVolcanoCentre;
    const float floor = kVolcanoHeight * std::pow(1.0f - kVolcanoCraterRadius / kVolcanoRadius, 1.4f) - kVolcanoCraterDepth;
    props.add("CraterLava", {c.x, floor + 2.0f, c.z}, {},
              single(engine::meshshapes::disc(20), {{}, {}, {kVolcanoCraterRadius * 1.5f, 1, kVolcanoCraterRadius * 1.5f}},
                     {1.0f, 0.42f, 0.06f}, 1.0f));
    addLavaGlow(parent, {c.x, floor + 8.0f, c.z}, 60.0f);
    // Towards the play area (+Z from the cone) and fanning out to both sides.
    const float towardsPlay = std::atan2(-(0.0f - c.z), 0.0f - c.x);
    for (int i = 0; i < 7; ++i) {
        const float heading = towardsPlay + (static_cast<float>(i) - 3.0f) * 0.42f + rng.range(-0.1f, 0.1f);
        const Vec3 rim = c + Vec3{std::cos(heading), 0, -std::sin(heading)} * (kVolcanoCraterRadius - 1.0f);
        const float length = rng.range(60.0f, 95.0f);
        props.add("LavaFlow", {}, {}, lavaFlow(rng, rim, heading, length, rng.range(3.0f, 5.0f)));
    }
    // Pools of lava on the plain around the play area, each a trigger for whoever makes it hurt.
    for (int i = 0; i < 9; ++i) {
        const Vec3 p = ringPoint(rng, kPropsFrom + 2, 150);
        const float size = rng.range(4.0f, 9.0f);
        auto& lava = props.add("Lava", {p.x, sampledGroundHeight(WorldKind::Volcano, p.x, p.z) + 0.12f, p.z}, turn(rng.range(0, kPi)),
                               single(engine::meshshapes::disc(12), {{}, {}, {size * 2, 1, size * 1.4f}}, {1.0f, 0.40f, 0.08f}, 1.0f));
        auto& area = PropPlacer::box(lava, {}, {size * 2, 0.3f, size * 1.4f});
        area.isTrigger = true;
        area.layer = engine::layers::Default;
        area.blocksNavigation = false;
        if (i < 3) addLavaGlow(parent, lava.worldPosition() + Vec3{0, 3, 0}, 22.0f);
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
    case WorldKind::Volcano: buildVolcano(root, props, s, rng); break;
    }
}

}  // namespace forgeon::scenes
