// "CaveScene": an environment scene hosting the editor and play mode. Its canvas, its
// "GameController" and the modal panel; the environment and its controllers are added here.
#include "engine/scene/Scene.h"
#include "scenes/SceneRegistration.h"
#include "scenes/SceneScaffold.h"

namespace forgeon::scenes {

void buildCaveScene(engine::Scene& scene) { SceneScaffold::create(scene); }

}  // namespace forgeon::scenes
