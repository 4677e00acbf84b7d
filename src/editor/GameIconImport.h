#pragma once
// The one place where the general settings' import button is connected to the image import.
namespace engine {
class GameObject;
}

namespace forgeon::editor {

// Makes `button` pick a picture, show it in `preview` and store it as the game's custom icon.
void attachGameIconImport(engine::GameObject& button, engine::GameObject* preview);

}  // namespace forgeon::editor
