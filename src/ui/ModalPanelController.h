#pragma once
// The front of the modal panel that controllers call: it holds the icons and the object that
// receives the answers as GotResponseFromModalPanel(ModalPanelShowModeMessage).

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "ui/DisplayManager.h"
#include "ui/ModalPanel.h"
#include "ui/ModalPanelTypes.h"

namespace forgeon::ui {

class ModalPanelController : public engine::Component {
public:
    static constexpr std::string_view kResponseOperation = "GotResponseFromModalPanel";

    // ---- fields (the two components are found at wake; the rest is authored) ----
    engine::Handle<forgeon::ui::ModalPanel> ModalPanel;
    engine::Handle<forgeon::ui::DisplayManager> DisplayManager;
    std::shared_ptr<engine::Image> ErrorIcon, InformationIcon, ProgramIcon, WarningIcon, QuestionIcon;
    bool currentWantDisplayOnText = false;
    std::string currentWantDisplayOnTextValue;
    engine::ObjectHandle objectToSendMessages;  // receiver of the answers

    void awake() override;

    // Shows a question or notice. `icon` may be null (the icon image is then hidden). False when
    // the scene has no panel.
    bool showModalPanel(std::shared_ptr<engine::Image> icon, std::string_view title, std::string_view message,
                        ModalPanelShowMode mode, bool useDispayOnText, std::string_view displayTextValue);

    // The answer actions the panel's buttons run.
    void yesAction() { answer(ModalPanelShowModeMessage::Yes); }
    void noAction() { answer(ModalPanelShowModeMessage::No); }
    void cancelAction() { answer(ModalPanelShowModeMessage::Cancel); }
    void okAction() { answer(ModalPanelShowModeMessage::Ok); }

    // "YesNoCancel", "YesNo" or "Ok".
    static const char* modeText(ModalPanelShowMode mode);

    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }

private:
    void answer(ModalPanelShowModeMessage response);
};

}  // namespace forgeon::ui
