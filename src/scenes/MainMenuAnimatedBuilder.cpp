// "MainMenuAnimated": the main menu. Its canvas, its "GameController" and the modal panel, then
// the menu's panels and controls and its controller.
#include "engine/scene/Scene.h"
#include "scenes/MainMenuContent.h"
#include "scenes/SceneRegistration.h"
#include "scenes/SceneScaffold.h"

namespace forgeon::scenes {

void buildMainMenuAnimated(engine::Scene& scene) {
    const SceneBase base = SceneScaffold::create(scene);
    buildMainMenuContent(*base.canvas, *base.controller, base.modalPanel);
}

}  // namespace forgeon::scenes
