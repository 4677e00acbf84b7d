#pragma once
// The 3D part of an environment scene: main light, render settings, camera, the world (ground,
// props, obstacles, water) and the enemy spawn points, all as engine components.
#include <array>
#include <string_view>

#include "engine/core/Handle.h"

namespace engine {
class Light;
}

namespace forgeon::scenes {

struct EnvironmentLook;

struct EnvironmentWorld {
    engine::Handle<engine::Light> mainLight;
};

EnvironmentWorld buildEnvironmentWorld(const EnvironmentLook& look, const std::array<std::string_view, 7>& skies);

}  // namespace forgeon::scenes
