#pragma once
// What every scene starts from: its interface canvas, its controller object (named and tagged
// "GameController") and the modal panel whose answers go to that controller.

#include <string>

namespace forgeon::ui {
class ModalPanelController;
}

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace forgeon::scenes {

struct SceneBase {
    engine::GameObject* canvas = nullptr;
    engine::GameObject* controller = nullptr;  // "GameController"
    forgeon::ui::ModalPanelController* modalPanel = nullptr;
};

class SceneScaffold {
public:
    static constexpr const char* kControllerName = "GameController";

    // The canvas (named `canvasName`), the controller object and the modal panel.
    static SceneBase create(engine::Scene& scene, std::string canvasName = "Canvas");
};

}  // namespace forgeon::scenes
