// "DesertScene": an environment scene hosting the editor and play mode, built by the one
// environment builder with the desert look.
#include "engine/scene/Scene.h"
#include "scenes/EnvironmentSceneBuilder.h"
#include "scenes/SceneRegistration.h"

namespace forgeon::scenes {

void buildDesertScene(engine::Scene& scene) { EnvironmentSceneBuilder::build(scene, "DESERT"); }

}  // namespace forgeon::scenes
