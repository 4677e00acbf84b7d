#pragma once
// The content of the main menu "MainMenuAnimated": the profile header, the main buttons, every
// panel (all hidden at start) and the controller's references to them.

namespace forgeon::ui {
class ModalPanelController;
}
namespace forgeon::shell {
class MainMenuController;
}

namespace engine {
class GameObject;
}

namespace forgeon::scenes {

// Fills `canvas` with the menu and puts the controller on `controllerObject` (the scene's
// "GameController"); `modal` is the scene's message panel, whose answers go to the controller.
forgeon::shell::MainMenuController& buildMainMenuContent(engine::GameObject& canvas, engine::GameObject& controllerObject,
                                         forgeon::ui::ModalPanelController* modal);

}  // namespace forgeon::scenes
