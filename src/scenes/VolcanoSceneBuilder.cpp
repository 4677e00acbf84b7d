// "VolcanoScene": an environment scene hosting the editor and play mode, built by the one
// environment builder with the volcano look.
#include "engine/scene/Scene.h"
#include "scenes/EnvironmentSceneBuilder.h"
#include "scenes/SceneRegistration.h"

namespace forgeon::scenes {

void buildVolcanoScene(engine::Scene& scene) { EnvironmentSceneBuilder::build(scene, "VOLCANO"); }

}  // namespace forgeon::scenes
