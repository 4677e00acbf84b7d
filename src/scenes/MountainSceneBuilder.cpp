// "MountainScene": an environment scene hosting the editor and play mode, built by the one
// environment builder with the mountain look.
#include "engine/scene/Scene.h"
#include "scenes/EnvironmentSceneBuilder.h"
#include "scenes/SceneRegistration.h"

namespace forgeon::scenes {

void buildMountainScene(engine::Scene& scene) { EnvironmentSceneBuilder::build(scene, "MOUNTAIN"); }

}  // namespace forgeon::scenes
