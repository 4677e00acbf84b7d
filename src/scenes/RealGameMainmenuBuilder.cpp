// "RealGameMainmenu": the released game's front page. Its canvas, its "GameController" and the
// modal panel, then the page's panels and controls and its controller.
#include "engine/scene/Scene.h"
#include "scenes/RealGameMenuContent.h"
#include "scenes/SceneRegistration.h"
#include "scenes/SceneScaffold.h"

namespace forgeon::scenes {

void buildRealGameMainmenu(engine::Scene& scene) {
    const SceneBase base = SceneScaffold::create(scene);
    buildRealGameMenuContent(*base.canvas, *base.controller, base.modalPanel);
}

}  // namespace forgeon::scenes
