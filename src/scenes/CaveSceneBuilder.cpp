// "CaveScene": an environment scene hosting the editor and play mode, built by the one
// environment builder with the cave look.
#include "engine/scene/Scene.h"
#include "scenes/EnvironmentSceneBuilder.h"
#include "scenes/SceneRegistration.h"

namespace forgeon::scenes {

void buildCaveScene(engine::Scene& scene) { EnvironmentSceneBuilder::build(scene, "CAVE"); }

}  // namespace forgeon::scenes
