#pragma once
// The scene's message box: a title, a message, an optional icon and up to three buttons whose
// handlers are replaced with every question.

#include "engine/core/ClassWideState.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "ui/ModalPanelTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

namespace forgeon::ui {

class ModalPanel : public engine::Component {
public:
    using Action = std::function<void()>;

    // ---- authored fields ----
    engine::Handle<engine::Label> Title;
    engine::Handle<engine::Label> Question;
    engine::Handle<engine::Button> Button1;
    engine::Handle<engine::Button> Button2;
    engine::Handle<engine::Button> Button3;
    engine::Handle<engine::UiImage> IconImage;
    engine::ObjectHandle ModalPanelObject;  // shown and hidden as a whole

    // The scene's panel: kept once found, searched again after it was destroyed. Logs and gives
    // nullptr when the scene has none.
    static ModalPanel* Instance();

    // Shows the panel with the buttons of `MessageType` ("YesNoCancel", "YesNo" or "Ok"). Every
    // button loses its earlier handlers; a used one gets the answer action, then ClosePanel.
    // An unknown MessageType is refused (logged, the panel stays as it was) and gives false.
    bool MessageBox(std::shared_ptr<engine::Image> iconPic, std::string_view title, std::string_view question,
                    Action yesEvent, Action noEvent, Action cancelEvent, Action okEvent, bool iconActive,
                    std::string_view messageType);
    // Hides the panel's root.
    void ClosePanel();

    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }

private:
    static engine::ClassWide<engine::Handle<ModalPanel>> MainModalPanel;
};

}  // namespace forgeon::ui
