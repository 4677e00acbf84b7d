#pragma once
// The interface layer's shared static helpers (one part of CommonStaticDataAndFunctionsForForgeon):
// reading the fields generated controls carry in their names, wiring routers in scene builders and
// reaching the scene's modal panel.

#include <string>
#include <string_view>
#include <vector>

#include "ui/ButtonMessageForUI.h"
#include "ui/ModalPanelTypes.h"

namespace engine {
class GameObject;
}

namespace forgeon::ui {

class ModalPanelController;

class UiCommon {
public:
    // "ButtonOpenLevel_<code>_2_Zombies" -> {"ButtonOpenLevel", "<code>", "2", "Zombies"}; empty fields kept.
    static std::vector<std::string> splitControlName(std::string_view name);

    // A router on `control` that calls `functionToCall` on `target` with the control.
    static ButtonMessageForUI& addRouter(engine::GameObject& control, engine::GameObject* target,
                                         std::string functionToCall = "ButtonsClickManagement",
                                         _EventType useEvent = _EventType::click);
    // A router that finds its target by tag when it starts (every second until found when `repeat`).
    static ButtonMessageForUI& addRouterByTag(engine::GameObject& control, std::string tag = "GameController",
                                              std::string functionToCall = "ButtonsClickManagement",
                                              bool repeat = false);

    // The first modal panel controller of the current scene, or nullptr.
    static ModalPanelController* sceneModalPanelController();
};

}  // namespace forgeon::ui
