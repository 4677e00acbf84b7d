#include "scenes/environment/EnvironmentGround.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/world/Terrain.h"

namespace forgeon::scenes {

namespace {

using engine::Color;
using engine::Vec3;

// Smoothstep: eases from 0 to 1 with no slope at either end, so blended ground has no crease. For
// example 0.25 gives about 0.16 and 0.5 gives 0.5. The clamp makes inputs outside 0 to 1 stay
// flat, which outerWeight relies on.
float smooth01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// 0 inside the play area, rising to 1 at twice its radius.
float outerWeight(float x, float z) {
    float r = std::sqrt(x * x + z * z);
    // The argument is negative inside the play area and is clamped to exactly 0. At one and a half
    // times the radius it is 0.5, so half the height applies.
    return smooth01((r - kPlayAreaRadius) / kPlayAreaRadius);
}

// Clamps the weight, so callers can pass open ramps such as (h - 28) / 8 without checking their
// range.
Color mix(Color a, Color b, float t) { return Color::lerp(a, b, engine::clamp01(t)); }

// Slope is 1 minus the normal's upward part: 0 on level ground and about 0.29 at 45 degrees, which
// is why the cases multiply it by 2 or more. The speckle adds the same amount, at most 0.04 either
// way, to all three channels, so it changes brightness rather than hue.
Color groundColour(WorldKind kind, float h, float slope, float x, float z) {
    const float speckle = 0.04f * std::sin(x * 1.7f - std::sin(z * 0.9f) * 2.0f);
    Color c;
    switch (kind) {
    case WorldKind::Desert: c = mix({0.86f, 0.72f, 0.46f}, {0.72f, 0.55f, 0.34f}, slope * 2); break;
    case WorldKind::Forest: c = mix({0.24f, 0.45f, 0.18f}, {0.35f, 0.30f, 0.20f}, slope * 2.5f); break;
    // Coloured by height alone. The cave floor rises from 0 to 6, so the blend gets no further
    // than 0.6.
    case WorldKind::Cave: c = mix({0.30f, 0.27f, 0.25f}, {0.20f, 0.18f, 0.17f}, h / 10); break;
    case WorldKind::Village: c = mix({0.38f, 0.55f, 0.25f}, {0.45f, 0.40f, 0.28f}, slope * 2); break;
    // Rock is complete at a height of 15; snow starts at 28 and would be complete at 36. The
    // ridges reach 32 at most, so even the highest is only half snow.
    case WorldKind::Mountain:
        // Grass low down, rock higher, snow on the ridges.
        c = mix(mix({0.33f, 0.45f, 0.25f}, {0.45f, 0.43f, 0.40f}, h / 15), {0.95f, 0.96f, 0.98f}, (h - 28) / 8);
        break;
    // Moss is complete about 0.83 above the water line. The mud patches appear where the product
    // of the two sines exceeds 0.35 and are full from 0.75.
    case WorldKind::Swamp:
        // Moss on the hummocks, dark mud down by the water line.
        c = mix(mix({0.16f, 0.15f, 0.09f}, {0.26f, 0.32f, 0.14f}, (h - kSwampWaterLevel) * 1.2f), {0.22f, 0.18f, 0.12f},
                slope * 3);
        // Patches of bare mud in the moss.
        c = mix(c, {0.19f, 0.16f, 0.10f}, 2.5f * (std::sin(x * 0.13f + std::sin(z * 0.07f) * 3) * std::sin(z * 0.11f) - 0.35f));
        break;
    case WorldKind::Volcano:
        // Black basalt on the plain, ash-grey and rust up the cone, scorched red at the crater.
        c = mix(mix({0.13f, 0.11f, 0.10f}, {0.30f, 0.26f, 0.24f}, h / 30), {0.42f, 0.16f, 0.08f}, (h - 32) / 10);
        break;
    }
    return {engine::clamp01(c.r + speckle), engine::clamp01(c.g + speckle), engine::clamp01(c.b + speckle), 1};
}

// The tiling picture over the ground, following the same heights and slopes as its colour.
engine::Surface groundSurface(WorldKind kind, float h, float slope) {
    using engine::Surface;
    switch (kind) {
    case WorldKind::Desert: return Surface::Sand;
    case WorldKind::Forest: return slope > 0.2f ? Surface::Earth : Surface::Grass;
    case WorldKind::Cave: return Surface::Rock;
    case WorldKind::Village: return slope > 0.25f ? Surface::Earth : Surface::Grass;
    case WorldKind::Mountain: return h > 30 ? Surface::Snow : h > 10 ? Surface::Rock : Surface::Grass;
    case WorldKind::Swamp: return h > kSwampWaterLevel + 0.4f ? Surface::Grass : Surface::Mud;
    case WorldKind::Volcano: return Surface::Basalt;
    }
    return Surface::Plain;
}

// Maps a grid index to a world coordinate, the same for x and z. With 101 samples there are 100
// cells, so index 0 is one edge of the world, 50 the centre and 100 the opposite edge.
float sampleCoordinate(int i) {
    const float step = 2 * kWorldHalfSize / static_cast<float>(kGroundSamplesPerSide - 1);
    return -kWorldHalfSize + static_cast<float>(i) * step;
}

// The drawn ground: one vertex per height sample, shaded by slope and height.
engine::Mesh groundLook(WorldKind kind) {
    const int n = kGroundSamplesPerSide;
    engine::Mesh m;
    m.vertices.reserve(static_cast<std::size_t>(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float x = sampleCoordinate(i), z = sampleCoordinate(j);
            const float h = groundHeight(kind, x, z);
            const float hx = groundHeight(kind, x + 0.5f, z) - groundHeight(kind, x - 0.5f, z);
            const float hz = groundHeight(kind, x, z + 0.5f) - groundHeight(kind, x, z - 0.5f);
            const Vec3 normal = Vec3{-hx, 1.0f, -hz}.normalized();
            const float slope = 1.0f - normal.y;
            m.vertices.push_back({{x, h, z}, normal, groundColour(kind, h, slope, x, z), 0.0f, groundSurface(kind, h, slope)});
        }
    // Each cell is cut along the diagonal from its (i, j) corner to its (i + 1, j + 1) corner.
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            const auto a = static_cast<std::uint32_t>(j * n + i);
            const auto b = a + static_cast<std::uint32_t>(n);
            m.indices.insert(m.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    return m;
}

}  // namespace

float volcanoCone(float x, float z) {
    const float d = std::hypot(x - kVolcanoCentre.x, z - kVolcanoCentre.z);
    // Besides ending the cone at its foot, this keeps the base of the power below from going
    // negative, which would give NaN.
    if (d >= kVolcanoRadius) return 0.0f;
    // A concave flank, steep near the top; the crater sinks into the summit.
    const auto flank = [](float r) { return kVolcanoHeight * std::pow(1.0f - r / kVolcanoRadius, 1.4f); };
    if (d >= kVolcanoCraterRadius) return flank(d);
    const float rim = flank(kVolcanoCraterRadius);
    const float t = d / kVolcanoCraterRadius;
    // A parabolic bowl that meets the flank at the rim, where t is 1, and is deepest at the
    // centre. The rim stands at about 38.4 and the crater floor at about 30.4, so the nominal
    // height of 50 is never reached.
    return rim - kVolcanoCraterDepth * (1.0f - t * t);
}

float sampledGroundHeight(WorldKind kind, float x, float z) {
    const float step = 2 * kWorldHalfSize / static_cast<float>(kGroundSamplesPerSide - 1);
    // Stopping just short of the last sample keeps i at 99 or less, so i + 1 is still on the grid.
    // Points outside the world take the height at its edge.
    const float fx = std::clamp((x + kWorldHalfSize) / step, 0.0f, static_cast<float>(kGroundSamplesPerSide - 1) - 1e-3f);
    const float fz = std::clamp((z + kWorldHalfSize) / step, 0.0f, static_cast<float>(kGroundSamplesPerSide - 1) - 1e-3f);
    const int i = static_cast<int>(fx), j = static_cast<int>(fz);
    const float u = fx - static_cast<float>(i), v = fz - static_cast<float>(j);
    const float h00 = groundHeight(kind, sampleCoordinate(i), sampleCoordinate(j));
    // These two corners lie on the diagonal and belong to both triangles. Where u equals v, both
    // formulas below reduce to h00 + (h11 - h00) * u, so the surface has no step along the cut.
    const float h11 = groundHeight(kind, sampleCoordinate(i + 1), sampleCoordinate(j + 1));
    // The same diagonal split as the drawn cells: (i, j) to (i + 1, j + 1).
    if (v >= u) {
        const float h01 = groundHeight(kind, sampleCoordinate(i), sampleCoordinate(j + 1));
        return h00 + (h01 - h00) * v + (h11 - h01) * u;
    }
    // The third corner is computed only for the triangle in use, so a call costs three height
    // evaluations instead of four.
    const float h10 = groundHeight(kind, sampleCoordinate(i + 1), sampleCoordinate(j));
    return h00 + (h10 - h00) * u + (h11 - h10) * v;
}

float groundHeight(WorldKind kind, float x, float z) {
    // Every case multiplies its whole result by this weight, which is what makes the play area
    // exactly flat at 0. A new world kind must do the same.
    const float w = outerWeight(x, z);
    switch (kind) {
    case WorldKind::Desert:
        // Long dunes across the wind.
        return w * (3.5f * (std::sin(x * 0.06f - std::sin(z * 0.03f) * 2) * 0.5f + 0.5f) +
                    1.5f * std::sin(x * 0.02f - z * 0.11f));
    case WorldKind::Forest: return w * (2.0f * std::sin(x * 0.05f) * std::cos(z * 0.04f) + 1.5f);
    case WorldKind::Cave: return w * 6.0f;
    case WorldKind::Village: return w * (1.2f * std::sin(x * 0.04f - z * 0.03f) + 1.0f);
    case WorldKind::Mountain: {
        // The absolute value folds the waves into sharp crests between 0 and 1. They begin to rise
        // 90 from the origin and have full height from 170; nearer in, only the base of 6 remains.
        const float ridge = std::fabs(std::sin(x * 0.03f) * std::cos(z * 0.035f));
        return w * (6.0f + 26.0f * ridge * smooth01((std::sqrt(x * x + z * z) - 90) / 80));
    }
    case WorldKind::Swamp:
        // Hollows under the water and hummocks above it, level ground in the play area.
        return w * (1.3f * std::sin(x * 0.045f + 0.8f) * std::cos(z * 0.05f) + 0.7f * std::sin((x + z) * 0.11f) - 0.6f);
    // The cone is blended by the weight too, so its flank is lowered where it comes near the play
    // area.
    case WorldKind::Volcano: return w * (2.5f + 1.5f * std::sin(x * 0.07f) * std::cos(z * 0.09f) + volcanoCone(x, z));
    }
    return 0.0f;
}

engine::Terrain& buildGround(engine::GameObject& parent, WorldKind kind) {
    engine::GameObject& ground = parent.createChild("EnvironmentGround");
    auto& terrain = ground.addComponent<engine::Terrain>();
    const int n = kGroundSamplesPerSide;
    terrain.samplesPerSide = n;
    terrain.size = 2 * kWorldHalfSize;
    terrain.heights.resize(static_cast<std::size_t>(n) * n);
    // Stored row by row with x running fastest, the same order as the vertices in groundLook.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            terrain.heights[static_cast<std::size_t>(j) * n + i] = groundHeight(kind, sampleCoordinate(i), sampleCoordinate(j));
    terrain.look = std::make_shared<const engine::Mesh>(groundLook(kind));

    // The collider is given no heights of its own here; they are held by the Terrain on the same
    // object.
    auto& collider = ground.addComponent<engine::Collider>();
    collider.shape = engine::ColliderShape::HeightField;
    collider.layer = engine::layers::Ground;
    collider.blocksNavigation = false;
    return terrain;
}

}  // namespace forgeon::scenes
