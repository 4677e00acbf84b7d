#include "ui/ModalPanelController.h"

#include <spdlog/spdlog.h>

namespace forgeon::ui {

const engine::OperationTable& ModalPanelController::operationTable() {
    static const auto table = engine::OperationTable::of<ModalPanelController>({
        {"yesAction", &ModalPanelController::yesAction},
        {"noAction", &ModalPanelController::noAction},
        {"cancelAction", &ModalPanelController::cancelAction},
        {"okAction", &ModalPanelController::okAction},
    });
    return table;
}

void ModalPanelController::awake() {
    // A scene builder may already have linked its own panel; otherwise the scene's is looked up.
    if (!ModalPanel) ModalPanel = forgeon::ui::ModalPanel::Instance();
    if (!DisplayManager) DisplayManager = forgeon::ui::DisplayManager::Instance();
}

const char* ModalPanelController::modeText(ModalPanelShowMode mode) {
    switch (mode) {
        case ModalPanelShowMode::YesNoCancel: return "YesNoCancel";
        case ModalPanelShowMode::YesNo: return "YesNo";
        case ModalPanelShowMode::Ok: return "Ok";
    }
    return "";
}

bool ModalPanelController::showModalPanel(std::shared_ptr<engine::Image> icon, std::string_view title,
                                          std::string_view message, ModalPanelShowMode mode, bool useDispayOnText,
                                          std::string_view displayTextValue) {
    // A panel built after this controller woke (or replaced since) is found on first use.
    if (!ModalPanel) ModalPanel = forgeon::ui::ModalPanel::Instance();
    forgeon::ui::ModalPanel* panel = ModalPanel.get();
    if (!panel) return false;
    currentWantDisplayOnText = useDispayOnText;
    currentWantDisplayOnTextValue = std::string(displayTextValue);
    // The actions hold the controller weakly: a press after it is gone does nothing.
    engine::Handle<ModalPanelController> self(this);
    auto bound = [self](void (ModalPanelController::*action)()) {
        return [self, action] {
            if (ModalPanelController* c = self.get()) (c->*action)();
        };
    };
    const bool iconActive = icon != nullptr;
    return panel->MessageBox(std::move(icon), title, message, bound(&ModalPanelController::yesAction),
                             bound(&ModalPanelController::noAction), bound(&ModalPanelController::cancelAction),
                             bound(&ModalPanelController::okAction), iconActive, modeText(mode));
}

void ModalPanelController::answer(ModalPanelShowModeMessage response) {
    if (currentWantDisplayOnText) {
        if (!DisplayManager) DisplayManager = forgeon::ui::DisplayManager::Instance();
        if (forgeon::ui::DisplayManager* d = DisplayManager.get()) d->DisplayMessage(currentWantDisplayOnTextValue);
    }
    engine::GameObject* receiver = objectToSendMessages.get();
    if (!receiver || receiver->isDestroyed()) return;
    // Only the receiver's own components, not its children.
    receiver->sendMessage(kResponseOperation, static_cast<int>(response));
}

}  // namespace forgeon::ui
