// "RealGameMainmenu": the released game's menu. Its canvas, its "GameController" and the modal panel; the scene's
// controls and controller are added here.
#include "engine/scene/Scene.h"
#include "scenes/SceneRegistration.h"
#include "scenes/SceneScaffold.h"

namespace forgeon::scenes {

void buildRealGameMainmenu(engine::Scene& scene) { SceneScaffold::create(scene); }

}  // namespace forgeon::scenes
