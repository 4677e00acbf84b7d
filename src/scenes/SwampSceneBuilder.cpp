// "SwampScene": an environment scene hosting the editor and play mode, built by the one
// environment builder with the swamp look.
#include "engine/scene/Scene.h"
#include "scenes/EnvironmentSceneBuilder.h"
#include "scenes/SceneRegistration.h"

namespace forgeon::scenes {

void buildSwampScene(engine::Scene& scene) { EnvironmentSceneBuilder::build(scene, "SWAMP"); }

}  // namespace forgeon::scenes
