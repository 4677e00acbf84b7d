#pragma once
// The content of the first scene: the one-time form (language, avatar, nickname, game name,
// login button and message line) and its controller.

namespace forgeon::shell {
class CheckAtStartController;
}

namespace engine {
class GameObject;
}

namespace forgeon::scenes {

// Fills `canvas` with the form and puts the controller on `controllerObject` ("GameController").
forgeon::shell::CheckAtStartController& buildStartSceneContent(engine::GameObject& canvas, engine::GameObject& controllerObject);

}  // namespace forgeon::scenes
