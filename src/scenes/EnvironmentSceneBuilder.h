#pragma once
// The one builder of the seven environment scenes: the environment's look (ground, props, light,
// sky, spawn points) and the level editor's canvas with every panel and control, wired to the
// controllers on "GameController".
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace forgeon::scenes {

// What makes one environment look and play differently.
struct EnvironmentLook {
    std::string_view sceneType;   // scene-type code, e.g. "DESERT"
    std::string_view sceneName;   // e.g. "DesertScene"
    int positions = 8;            // enemy position switches offered, 8..100
    std::string_view startSky;    // sky material the scene starts with
    engine::Color light;          // the scene's own main-light colour
    engine::Color ambient;        // the scene's own ambient colour
    engine::Color fog;            // fog colour when fog is on
};
// The ground, props and water of each environment are authored in scenes/environment.

class EnvironmentSceneBuilder {
public:
    // The look of a scene-type code; nullptr for an unknown code.
    static const EnvironmentLook* lookFor(std::string_view sceneType);
    // The look of an environment scene name ("DesertScene" ...); nullptr for other names.
    static const EnvironmentLook* lookForScene(std::string_view sceneName);

    // Builds the whole environment scene of that scene-type code into the current runtime.
    static void build(engine::Scene& scene, std::string_view sceneType);
    // Registers the templates the editor instantiates ("ButtonItemSetEnemyChoice", "ItemGameDataSummary").
    static void registerTemplates();

    // The sky material names in sky-list order.
    static const std::string_view* skyMaterialNames();
};

}  // namespace forgeon::scenes
