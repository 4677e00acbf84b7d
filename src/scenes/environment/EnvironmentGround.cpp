#include "scenes/environment/EnvironmentGround.h"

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

float smooth01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// 0 inside the play area, rising to 1 at twice its radius.
float outerWeight(float x, float z) {
    float r = std::sqrt(x * x + z * z);
    return smooth01((r - kPlayAreaRadius) / kPlayAreaRadius);
}

Color mix(Color a, Color b, float t) { return Color::lerp(a, b, engine::clamp01(t)); }

Color groundColour(WorldKind kind, float h, float slope, float x, float z) {
    const float speckle = 0.04f * std::sin(x * 1.7f - std::sin(z * 0.9f) * 2.0f);
    Color c;
    switch (kind) {
    case WorldKind::Desert: c = mix({0.86f, 0.72f, 0.46f}, {0.72f, 0.55f, 0.34f}, slope * 2); break;
    case WorldKind::Forest: c = mix({0.24f, 0.45f, 0.18f}, {0.35f, 0.30f, 0.20f}, slope * 2.5f); break;
    case WorldKind::Cave: c = mix({0.30f, 0.27f, 0.25f}, {0.20f, 0.18f, 0.17f}, h / 10); break;
    case WorldKind::Village: c = mix({0.38f, 0.55f, 0.25f}, {0.45f, 0.40f, 0.28f}, slope * 2); break;
    case WorldKind::Mountain:
        // Grass low down, rock higher, snow on the ridges.
        c = mix(mix({0.33f, 0.45f, 0.25f}, {0.45f, 0.43f, 0.40f}, h / 15), {0.95f, 0.96f, 0.98f}, (h - 28) / 8);
        break;
    case WorldKind::Swamp: c = mix({0.24f, 0.28f, 0.15f}, {0.20f, 0.17f, 0.11f}, slope * 3); break;
    case WorldKind::Volcano: c = mix({0.17f, 0.14f, 0.13f}, {0.30f, 0.15f, 0.10f}, h / 30); break;
    }
    return {engine::clamp01(c.r + speckle), engine::clamp01(c.g + speckle), engine::clamp01(c.b + speckle), 1};
}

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
            m.vertices.push_back({{x, h, z}, normal, groundColour(kind, h, 1.0f - normal.y, x, z), 0.0f});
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

float groundHeight(WorldKind kind, float x, float z) {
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
        const float ridge = std::fabs(std::sin(x * 0.03f) * std::cos(z * 0.035f));
        return w * (6.0f + 26.0f * ridge * smooth01((std::sqrt(x * x + z * z) - 90) / 80));
    }
    case WorldKind::Swamp: return -(w * 0.8f * std::sin(x * 0.08f) * std::sin(z * 0.07f)) - 0.02f * w;
    case WorldKind::Volcano: return w * (2.5f + 1.5f * std::sin(x * 0.07f) * std::cos(z * 0.09f));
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
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            terrain.heights[static_cast<std::size_t>(j) * n + i] = groundHeight(kind, sampleCoordinate(i), sampleCoordinate(j));
    terrain.look = std::make_shared<const engine::Mesh>(groundLook(kind));

    auto& collider = ground.addComponent<engine::Collider>();
    collider.shape = engine::ColliderShape::HeightField;
    collider.layer = engine::layers::Ground;
    collider.blocksNavigation = false;
    return terrain;
}

}  // namespace forgeon::scenes
