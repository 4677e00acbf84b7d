/*
 * Turns a scene name into an environment kind and builds that kind's mesh: a coloured height grid
 * first, then rocks, trees, houses or other props appended to the same MeshData.
 * environmentGroundHeight is the shared source of height: addGround samples it for the grid and
 * many scattered props ask it where to stand, so a change there moves both. Each build passes a
 * single Rng by reference through its builder, so adding, removing or reordering a draw shifts
 * whatever is placed after it.
 */
#include "frontend/EnvironmentBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace frontend {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kGridCells = 100;
// Props stand outside the play area so nothing drawn blocks where characters walk.
constexpr float kPropsFrom = kPlayAreaRadius + 4.0f;
constexpr float kPropsTo = kWorldHalfSize - 10.0f;

// Small deterministic generator so every run shows the same world.
class Rng {
public:
    // Zero is swapped for 1 because xorshift maps zero to zero, and next() would then return 0
    // forever.
    explicit Rng(std::uint32_t seed) : s_(seed ? seed : 1u) {}
    float next() {  // 0..1
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // Keeps the low 24 bits, which a float holds exactly, so the result can be 0 but stays
        // below 1.
        return static_cast<float>(s_ & 0xFFFFFF) / static_cast<float>(0x1000000);
    }
    float range(float a, float b) { return a + (b - a) * next(); }

private:
    std::uint32_t s_;
};

// Smoothstep: its slope is zero at both ends, so terrain leaves the level play area without a
// crease. An input of 0.25 gives 0.0625 * 2.5 = 0.156.
float smooth01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// 0 inside the play area, rising to 1 at twice its radius.
float outerWeight(float x, float z) {
    float r = std::sqrt(x * x + z * z);
    // With a play area radius of 66, r = 99 gives 0.5 and r = 132 or more gives 1.
    return smooth01((r - kPlayAreaRadius) / kPlayAreaRadius);
}

// The clamp lets callers pass raw ratios such as (h - 28) / 8, which is negative below height 28
// and then yields a.
Rgb mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// slope is 1 minus the normal's y, so 0 is level and steeper ground moves towards the second
// colour; other kinds blend by height instead. The speckle shifts all three channels by the same
// amount, at most 0.04, so it varies brightness.
Rgb groundColour(EnvironmentKind kind, float h, float slope, float x, float z) {
    float speckle = 0.04f * std::sin(x * 1.7f + std::sin(z * 0.9f) * 2.0f);
    Rgb c;
    switch (kind) {
    case EnvironmentKind::Desert: c = mix({0.86f, 0.72f, 0.46f}, {0.72f, 0.55f, 0.34f}, slope * 2); break;
    case EnvironmentKind::Forest: c = mix({0.24f, 0.45f, 0.18f}, {0.35f, 0.30f, 0.20f}, slope * 2.5f); break;
    case EnvironmentKind::Cave: c = mix({0.30f, 0.27f, 0.25f}, {0.20f, 0.18f, 0.17f}, h / 10); break;
    case EnvironmentKind::Village: c = mix({0.38f, 0.55f, 0.25f}, {0.45f, 0.40f, 0.28f}, slope * 2); break;
    case EnvironmentKind::Mountain:
        // Grass turns to rock by height 15 and snow blends in above 28. The terrain peaks at 6 +
        // 26 = 32, where snow reaches (32 - 28) / 8 = half.
        c = mix(mix({0.33f, 0.45f, 0.25f}, {0.45f, 0.43f, 0.40f}, h / 15), {0.95f, 0.96f, 0.98f}, (h - 28) / 8);
        break;
    case EnvironmentKind::Swamp: c = mix({0.24f, 0.28f, 0.15f}, {0.20f, 0.17f, 0.11f}, slope * 3); break;
    case EnvironmentKind::Volcano: c = mix({0.17f, 0.14f, 0.13f}, {0.30f, 0.15f, 0.10f}, h / 30); break;
    case EnvironmentKind::Plain: c = {0.45f, 0.47f, 0.42f}; break;
    }
    return {std::clamp(c.r + speckle, 0.0f, 1.0f), std::clamp(c.g + speckle, 0.0f, 1.0f),
            std::clamp(c.b + speckle, 0.0f, 1.0f)};
}

void addGround(MeshData& m, EnvironmentKind kind) {
    const int n = kGridCells;
    const float step = 2 * kWorldHalfSize / n;
    // Indices are offset by the vertices already present, so the grid can also be added to a mesh
    // that isn't empty.
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            float x = -kWorldHalfSize + i * step, z = -kWorldHalfSize + j * step;
            float h = environmentGroundHeight(kind, x, z);
            // Differences over a span of 1, so hx and hz are the slopes themselves and (-hx, 1,
            // -hz) is perpendicular to the surface. Sampling the height function instead of
            // neighbouring vertices needs no special case at the world's edge.
            float hx = environmentGroundHeight(kind, x + 0.5f, z) - environmentGroundHeight(kind, x - 0.5f, z);
            float hz = environmentGroundHeight(kind, x, z + 0.5f) - environmentGroundHeight(kind, x, z - 0.5f);
            V3 nrm = normalize({-hx, 1.0f, -hz});
            float slope = 1.0f - nrm.y;
            Rgb c = groundColour(kind, h, slope, x, z);
            m.vertices.push_back({x, h, z, nrm.x, nrm.y, nrm.z, c.r, c.g, c.b, 0});
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Rows hold n + 1 vertices, so b is one row further along z from a. Both triangles
            // wind the same way, with their right-handed normal pointing up; swapping two indices
            // would turn a face over.
            auto a = base + static_cast<std::uint32_t>(j * (n + 1) + i);
            auto b = a + static_cast<std::uint32_t>(n + 1);
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
}

// A random point outside the play area's inner part, inside the world.
void ringPoint(Rng& rng, float minR, float maxR, float& x, float& z) {
    float a = rng.range(0, 2 * kPi);
    // Drawing the squared radius spreads points evenly by area; drawing the radius itself would
    // crowd the inner edge. For 70 to 230 the middle draw is sqrt((4900 + 52900) / 2) = 170, not
    // 150.
    float r = std::sqrt(rng.range(minR * minR, maxR * maxR));
    x = r * std::cos(a);
    z = r * std::sin(a);
}

struct Shapes {
    MeshData box = shapes::box();
    MeshData cone6 = shapes::cone(6);
    MeshData cone4 = shapes::cone(4);
    MeshData cyl = shapes::cylinder(6);
    MeshData rock = shapes::sphere(4, 6);
};

// Applied right to left: scale along the shape's own axes, then turn, then move. Scaling after the
// turn would shear stretched pieces.
Mat4 place(float x, float y, float z, float yaw, V3 scale) {
    return Mat4::translation({x, y, z}) * Mat4::rotationY(yaw) * Mat4::scale(scale);
}

void addRocks(MeshData& m, const Shapes& s, Rng& rng, EnvironmentKind kind, int count, Rgb colour, float minR,
              float size) {
    for (int i = 0; i < count; ++i) {
        float x, z;
        ringPoint(rng, minR, kWorldHalfSize - 5, x, z);
        float k = rng.range(0.6f, 1.6f) * size;
        Rgb c = mix(colour, {colour.r * 0.7f, colour.g * 0.7f, colour.b * 0.7f}, rng.next());
        // The centre is lifted by only 0.2 * k while the height scale is at least 0.5 * k, so the
        // underside is sunk into the ground, which hides gaps on slopes.
        m.append(s.rock, place(x, environmentGroundHeight(kind, x, z) + 0.2f * k, z, rng.range(0, kPi),
                               {k * rng.range(1.0f, 1.8f), k * rng.range(0.5f, 1.0f), k}),
                 c);
    }
}

// The parts overlap: for h = 10 the trunk reaches 3.5, the lower cone spans 2.5 to 7.5 and the
// upper one 5.5 to 10. The upper cone's colour is multiplied by 1.1 without a clamp, so leaves
// must stay below about 0.9 per channel to remain within 1.
void addPine(MeshData& m, const Shapes& s, float x, float y, float z, float h, Rgb leaves) {
    m.append(s.cyl, place(x, y, z, 0, {0.35f, h * 0.35f, 0.35f}), {0.40f, 0.27f, 0.15f});
    m.append(s.cone6, place(x, y + h * 0.25f, z, 0.3f, {h * 0.45f, h * 0.5f, h * 0.45f}), leaves);
    m.append(s.cone6, place(x, y + h * 0.55f, z, 0.9f, {h * 0.32f, h * 0.45f, h * 0.32f}),
             {leaves.r * 1.1f, leaves.g * 1.1f, leaves.b * 1.1f});
}

void addLeafyTree(MeshData& m, const Shapes& s, float x, float y, float z, float h, Rgb leaves) {
    m.append(s.cyl, place(x, y, z, 0, {0.4f, h * 0.5f, 0.4f}), {0.38f, 0.26f, 0.16f});
    m.append(s.rock, place(x, y + h * 0.65f, z, 0, {h * 0.55f, h * 0.5f, h * 0.55f}), leaves);
}

void buildDesert(MeshData& m, const Shapes& s, Rng& rng) {
    addRocks(m, s, rng, EnvironmentKind::Desert, 60, {0.55f, 0.40f, 0.28f}, kPropsFrom, 2.2f);
    for (int i = 0; i < 40; ++i) {  // cacti
        float x, z;
        ringPoint(rng, kPropsFrom, 160, x, z);
        float y = environmentGroundHeight(EnvironmentKind::Desert, x, z);
        float h = rng.range(1.5f, 3.5f);
        Rgb g{0.25f, 0.50f, 0.22f};
        m.append(s.cyl, place(x, y, z, 0, {0.45f, h, 0.45f}), g);
        // The arm sits on the +x side of every cactus and starts at 0.45 * h: for h = 2 it spans
        // 0.9 to 1.6.
        m.append(s.cyl, place(x + 0.45f, y + h * 0.45f, z, 0, {0.3f, h * 0.35f, 0.3f}), g);
    }
}

void buildForest(MeshData& m, const Shapes& s, Rng& rng) {
    for (int i = 0; i < 260; ++i) {
        float x, z;
        ringPoint(rng, kPropsFrom, kPropsTo, x, z);
        float y = environmentGroundHeight(EnvironmentKind::Forest, x, z);
        float h = rng.range(5.0f, 11.0f);
        if (rng.next() < 0.6f)
            addPine(m, s, x, y, z, h, mix({0.10f, 0.32f, 0.12f}, {0.18f, 0.42f, 0.15f}, rng.next()));
        else
            addLeafyTree(m, s, x, y, z, h * 0.8f, mix({0.22f, 0.48f, 0.16f}, {0.35f, 0.55f, 0.18f}, rng.next()));
    }
    addRocks(m, s, rng, EnvironmentKind::Forest, 30, {0.45f, 0.45f, 0.42f}, kPropsFrom, 1.2f);
}

void buildCave(MeshData& m, const Shapes& s, Rng& rng) {
    // A ring of tall rock walls around the floor, open above, with stalagmites and glowing crystals.
    const int wallPieces = 80;
    for (int i = 0; i < wallPieces; ++i) {
        // Even angles keep the wall closed when seen from the middle: at the largest radius, 82,
        // neighbours are 2 * pi * 82 / 80 = 6.4 apart, less than the smallest horizontal scale, 8.
        float a = 2 * kPi * i / wallPieces;
        float r = rng.range(kPropsFrom + 4, kPropsFrom + 12);
        float x = r * std::cos(a), z = r * std::sin(a);
        float h = rng.range(18, 30);
        Rgb c = mix({0.28f, 0.25f, 0.23f}, {0.20f, 0.18f, 0.17f}, rng.next());
        m.append(s.rock, place(x, h * 0.3f, z, a, {rng.range(10, 14), h, rng.range(8, 12)}), c);
    }
    for (int i = 0; i < 40; ++i) {  // stalagmites along the walls
        float x, z;
        ringPoint(rng, kPlayAreaRadius - 2, kPropsFrom + 4, x, z);
        float h = rng.range(1.5f, 5.0f);
        // Height 0 works because this ring spans radius 64 to 74, where the cave floor has risen
        // by less than 0.25.
        m.append(s.cone6, place(x, 0, z, rng.range(0, kPi), {h * 0.4f, h, h * 0.4f}), {0.33f, 0.30f, 0.27f});
    }
    for (int i = 0; i < 14; ++i) {
        float x, z;
        ringPoint(rng, kPlayAreaRadius - 4, kPropsFrom, x, z);
        float h = rng.range(0.8f, 1.8f);
        m.append(s.cone4, place(x, 0, z, rng.range(0, kPi), {h * 0.35f, h, h * 0.35f}), {0.35f, 0.75f, 0.95f},
                 0.8f);
    }
}

void buildVillage(MeshData& m, const Shapes& s, Rng& rng) {
    const int houses = 22;
    for (int i = 0; i < houses; ++i) {
        // Houses are 2 * pi / 22 = 0.286 radians apart and jitter takes at most 0.2 from that, so
        // neighbours keep their order round the ring.
        float a = 2 * kPi * i / houses + rng.range(-0.1f, 0.1f);
        float r = rng.range(kPropsFrom + 4, kPropsFrom + 40);
        float x = r * std::cos(a), z = r * std::sin(a);
        float w = rng.range(5, 8), d = rng.range(5, 7), h = rng.range(3, 4.5f);
        float yaw = -a;
        Rgb wall = mix({0.85f, 0.80f, 0.68f}, {0.70f, 0.55f, 0.40f}, rng.next());
        m.append(s.box, place(x, h * 0.5f, z, yaw, {w, h, d}), wall);
        // Four-sided cone turned a quarter: a hip roof.
        m.append(s.cone4, place(x, h, z, yaw + kPi / 4, {w * 1.05f, h * 0.7f, d * 1.05f}),
                 mix({0.60f, 0.22f, 0.15f}, {0.35f, 0.25f, 0.20f}, rng.next()));
        m.append(s.box, place(x + std::cos(a) * -(d * 0.5f), 0.9f, z + std::sin(a) * -(d * 0.5f), yaw, {1, 1.8f, 0.3f}),
                 {0.35f, 0.22f, 0.12f});
    }
    // One unit outside the play area the ground is still practically level, so the posts can use a
    // fixed height.
    const float fence = kPlayAreaRadius + 1;
    for (int i = 0; i < 90; ++i) {  // fence posts around the village green
        float a = 2 * kPi * i / 90;
        m.append(s.box, place(fence * std::cos(a), 0.5f, fence * std::sin(a), -a, {0.2f, 1.0f, 0.2f}), {0.5f, 0.38f, 0.22f});
    }
    for (int i = 0; i < 40; ++i) {
        float x, z;
        // Starts at radius 115, 5 beyond the farthest house centre, so the trees form a backdrop.
        ringPoint(rng, kPropsFrom + 45, kPropsTo, x, z);
        addLeafyTree(m, s, x, environmentGroundHeight(EnvironmentKind::Village, x, z), z, rng.range(5, 8),
                     {0.25f, 0.50f, 0.18f});
    }
}

void buildMountain(MeshData& m, const Shapes& s, Rng& rng) {
    for (int i = 0; i < 9; ++i) {  // distant peaks with snow caps
        float a = 2 * kPi * i / 9 + rng.range(-0.2f, 0.2f);
        float r = rng.range(175, 215);
        float x = r * std::cos(a), z = r * std::sin(a);
        float h = rng.range(60, 95), w = rng.range(70, 95);
        m.append(s.cone6, place(x, 0, z, rng.range(0, kPi), {w, h, w}), {0.42f, 0.40f, 0.38f});
        // At 0.72 * h the peak has narrowed to 0.28 of its width, so a cap of 0.29 is slightly
        // wider there, and its tip ends just above the peak's at 1.01 * h.
        m.append(s.cone6, place(x, h * 0.72f, z, rng.range(0, kPi), {w * 0.29f, h * 0.29f, w * 0.29f}),
                 {0.95f, 0.96f, 0.98f});
    }
    for (int i = 0; i < 60; ++i) {
        float x, z;
        ringPoint(rng, kPropsFrom, 150, x, z);
        addPine(m, s, x, environmentGroundHeight(EnvironmentKind::Mountain, x, z), z, rng.range(4, 8),
                {0.12f, 0.30f, 0.14f});
    }
    addRocks(m, s, rng, EnvironmentKind::Mountain, 40, {0.50f, 0.49f, 0.47f}, kPropsFrom, 2.0f);
}

void buildSwamp(MeshData& m, const Shapes& s, Rng& rng) {
    // Pools of still water laid just above the ground; reeds and dead trees around them.
    for (int i = 0; i < 18; ++i) {
        float x, z;
        ringPoint(rng, 6, 170, x, z);
        float w = rng.range(8, 20), d = rng.range(6, 16);
        float y = environmentGroundHeight(EnvironmentKind::Swamp, x, z) + 0.06f;
        m.append(s.box, place(x, y, z, rng.range(0, kPi), {w, 0.02f, d}), {0.16f, 0.30f, 0.28f}, 0.15f);
        for (int k = 0; k < 14; ++k) {
            // Offsets reach 0.6 of the pool's size while its edge is at 0.5, so some reeds stand
            // just outside the water. They ignore the pool's yaw.
            float rx = x + rng.range(-w, w) * 0.6f, rz = z + rng.range(-d, d) * 0.6f;
            float h = rng.range(0.8f, 1.8f);
            m.append(s.cyl, place(rx, 0, rz, 0, {0.06f, h, 0.06f}), {0.45f, 0.50f, 0.22f});
        }
    }
    for (int i = 0; i < 45; ++i) {  // dead trees
        float x, z;
        ringPoint(rng, kPropsFrom, kPropsTo, x, z);
        float h = rng.range(4, 8);
        float y = environmentGroundHeight(EnvironmentKind::Swamp, x, z);
        m.append(s.cyl, place(x, y, z, 0, {0.5f, h, 0.5f}), {0.25f, 0.22f, 0.18f});
        // Written out because place() only turns about y: the z rotation of 0.9 radians, about 52
        // degrees, tips a thin cylinder into a branch.
        m.append(s.cyl, Mat4::translation({x, y + h * 0.7f, z}) * Mat4::rotationZ(0.9f) * Mat4::scale({0.2f, h * 0.4f, 0.2f}),
                 {0.25f, 0.22f, 0.18f});
    }
}

void buildVolcano(MeshData& m, const Shapes& s, Rng& rng) {
    // The volcano itself stands behind the play area with a glowing crater.
    m.append(s.cone6, place(0, 0, -200, 0.2f, {170, 95, 170}), {0.20f, 0.16f, 0.15f});
    // Sits just below the cone's tip at 95, where the cone has narrowed to about 170 * 5.5 / 95 =
    // 9.8, so the 20-wide disc shows around it.
    m.append(s.cyl, place(0, 89.5f, -200, 0, {20, 1.5f, 20}), {1.0f, 0.35f, 0.05f}, 1.0f);
    for (int i = 0; i < 12; ++i) {  // lava streams across the plain
        float x = rng.range(-60, 60), z = rng.range(-70, 60);
        m.append(s.box, place(x, 0.05f, z, rng.range(0, kPi), {rng.range(1.5f, 3.0f), 0.05f, rng.range(12, 30)}),
                 {1.0f, 0.40f, 0.08f}, 1.0f);
    }
    addRocks(m, s, rng, EnvironmentKind::Volcano, 60, {0.15f, 0.13f, 0.12f}, kPropsFrom, 2.0f);
}

}  // namespace

EnvironmentKind environmentKindFor(std::string_view n) {
    // Matching is exact and case-sensitive, so a renamed scene silently becomes Plain.
    if (n == "DesertScene") return EnvironmentKind::Desert;
    if (n == "ForestScene") return EnvironmentKind::Forest;
    if (n == "CaveScene") return EnvironmentKind::Cave;
    if (n == "VillageScene") return EnvironmentKind::Village;
    if (n == "MountainScene") return EnvironmentKind::Mountain;
    if (n == "SwampScene") return EnvironmentKind::Swamp;
    if (n == "VolcanoScene") return EnvironmentKind::Volcano;
    return EnvironmentKind::Plain;
}

// Every formula except Plain's constant 0 carries the factor w, which holds the play area at 0; a
// new kind must keep it. Props get this exact height while the mesh is straight between vertices
// 4.8 apart, so the two can differ slightly.
float environmentGroundHeight(EnvironmentKind kind, float x, float z) {
    float w = outerWeight(x, z);
    switch (kind) {
    case EnvironmentKind::Desert:
        // The inner sine bends the dune crests. The first term runs from 0 to 3.5 and the second
        // from -1.5 to 1.5, so heights stay within -1.5 to 5.
        return w * (3.5f * (std::sin(x * 0.06f + std::sin(z * 0.03f) * 2) * 0.5f + 0.5f) +
                    1.5f * std::sin(z * 0.11f + x * 0.02f));
    case EnvironmentKind::Forest: return w * (2.0f * std::sin(x * 0.05f) * std::cos(z * 0.04f) + 1.5f);
    case EnvironmentKind::Cave: return w * 6.0f;
    case EnvironmentKind::Village: return w * (1.2f * std::sin(x * 0.04f + z * 0.03f) + 1.0f);
    case EnvironmentKind::Mountain: {
        float ridge = std::fabs(std::sin(x * 0.03f) * std::cos(z * 0.035f));
        // Ridges start at radius 90 and reach full height at 170; at 130 the ramp is 0.5 and they
        // add at most 13.
        return w * (6.0f + 26.0f * ridge * smooth01((std::sqrt(x * x + z * z) - 90) / 80));
    }
    case EnvironmentKind::Swamp: return w * 0.8f * std::sin(x * 0.08f) * std::sin(z * 0.07f) - 0.02f * w;
    case EnvironmentKind::Volcano: return w * (2.5f + 1.5f * std::sin(x * 0.07f) * std::cos(z * 0.09f));
    case EnvironmentKind::Plain: return 0.0f;
    }
    return 0.0f;
}

MeshData buildEnvironment(EnvironmentKind kind) {
    MeshData m;
    addGround(m, kind);
    Shapes s;
    // The kind's numeric value feeds the seed, giving each environment its own layout, so
    // reordering EnvironmentKind would rearrange existing worlds.
    Rng rng(0x9E3779B9u ^ (static_cast<std::uint32_t>(kind) * 2654435761u));
    switch (kind) {
    case EnvironmentKind::Desert: buildDesert(m, s, rng); break;
    case EnvironmentKind::Forest: buildForest(m, s, rng); break;
    case EnvironmentKind::Cave: buildCave(m, s, rng); break;
    case EnvironmentKind::Village: buildVillage(m, s, rng); break;
    case EnvironmentKind::Mountain: buildMountain(m, s, rng); break;
    case EnvironmentKind::Swamp: buildSwamp(m, s, rng); break;
    case EnvironmentKind::Volcano: buildVolcano(m, s, rng); break;
    case EnvironmentKind::Plain: break;
    }
    return m;
}

}  // namespace frontend
