// "ForestScene": an environment scene hosting the editor and play mode, built by the one
// environment builder with the forest look.
#include "engine/scene/Scene.h"
#include "scenes/EnvironmentSceneBuilder.h"
#include "scenes/SceneRegistration.h"

namespace forgeon::scenes {

void buildForestScene(engine::Scene& scene) { EnvironmentSceneBuilder::build(scene, "FOREST"); }

}  // namespace forgeon::scenes
