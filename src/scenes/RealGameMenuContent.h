#pragma once
// The content of "RealGameMainmenu", the released game's front page: the game's icon, name and
// description, the play button, the developer's links, the controls help, the level list panel
// (hidden at start) and the controller's references to them.

namespace forgeon::ui {
class ModalPanelController;
}
namespace forgeon::released {
class RealGameMainMenu;
}
namespace engine {
class GameObject;
}

namespace forgeon::scenes {

// Fills `canvas` with the front page and puts the controller on `controllerObject` (the scene's
// "GameController"); `modal` is the scene's message panel.
forgeon::released::RealGameMainMenu& buildRealGameMenuContent(engine::GameObject& canvas,
                                                             engine::GameObject& controllerObject,
                                                             forgeon::ui::ModalPanelController* modal);

}  // namespace forgeon::scenes
