#pragma once
// The one builder of the seven environment scenes: the environment's look (ground, props, light,
// sky, spawn points) and the level editor's canvas with every panel and control, wired to the
// controllers on "GameController".
#include <string>
#include <string_view>

#include "scenes/environment/EnvironmentLooks.h"

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace forgeon::scenes {

class EnvironmentSceneBuilder {
public:
    // The look of a scene-type code; nullptr for an unknown code.
    static const EnvironmentLook* lookFor(std::string_view sceneType);
    // The look of an environment scene, by its name; nullptr for other scenes.
    static const EnvironmentLook* lookForScene(std::string_view sceneName);

    // Builds the whole environment scene of that scene-type code into the current runtime.
    static void build(engine::Scene& scene, std::string_view sceneType);
    // Registers the templates the editor instantiates ("ButtonItemSetEnemyChoice", "ItemGameDataSummary").
    static void registerTemplates();

    // The sky material names in sky-list order.
    static const std::string_view* skyMaterialNames();
};

}  // namespace forgeon::scenes
