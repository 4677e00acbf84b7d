// "VillageScene": an environment scene hosting the editor and play mode, built by the one
// environment builder with the village look.
#include "engine/scene/Scene.h"
#include "scenes/EnvironmentSceneBuilder.h"
#include "scenes/SceneRegistration.h"

namespace forgeon::scenes {

void buildVillageScene(engine::Scene& scene) { EnvironmentSceneBuilder::build(scene, "VILLAGE"); }

}  // namespace forgeon::scenes
