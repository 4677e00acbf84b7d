#pragma once
// What makes each of the seven environments look and play differently, keyed by the environment.
// The ground, props and water are authored beside this, in scenes/environment.

#include <string_view>

#include "engine/core/Math.h"
#include "storage/Environment.h"

namespace forgeon::scenes {

struct EnvironmentLook {
    storage::Environment environment;
    std::string_view sceneType;   // its scene-type code (storage::namesOf)
    std::string_view sceneName;   // its scene (storage::namesOf)
    int positions = 8;            // enemy position switches offered, 8..100
    std::string_view startSky;    // sky material the scene starts with
    engine::Color light;          // the scene's own main-light colour
    engine::Color ambient;        // the scene's own ambient colour
    engine::Color fog;            // fog colour when fog is on
};

const EnvironmentLook& lookOf(storage::Environment environment);

}  // namespace forgeon::scenes
