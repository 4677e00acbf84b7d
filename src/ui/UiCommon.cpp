/*
 * Helpers for code that builds and drives the interface. One splits control names, two attach a
 * ButtonMessageForUI and fill in its settings, and one searches the scene for the modal panel
 * controller, inactive objects included.
 */
#include "ui/UiCommon.h"

#include "engine/core/Runtime.h"
#include "storage/formats/NameFields.h"
#include "ui/ModalPanelController.h"

namespace forgeon::ui {

std::vector<std::string> UiCommon::splitControlName(std::string_view name) {
    return forgeon::storage::NameFields::split(name, '_');
}

ButtonMessageForUI& UiCommon::addRouter(engine::GameObject& control, engine::GameObject* target,
                                        std::string functionToCall, _EventType useEvent) {
    ButtonMessageForUI& router = control.addComponent<ButtonMessageForUI>();
    // wantAutoFind keeps its default of false, so the router's start leaves this target in place.
    router.setTargetUGUI(target);
    router.functionToCall = std::move(functionToCall);
    router.useEvent = useEvent;
    return router;
}

ButtonMessageForUI& UiCommon::addRouterByTag(engine::GameObject& control, std::string tag, std::string functionToCall,
                                             bool repeat) {
    ButtonMessageForUI& router = control.addComponent<ButtonMessageForUI>();
    // These settings are read when the router starts, so a caller changing them through the
    // returned reference must do so before then.
    router.wantAutoFind = true;
    router.recursiveFinding = repeat;
    router.toSendObjectTag = std::move(tag);
    router.functionToCall = std::move(functionToCall);
    return router;
}

// Nothing is kept between calls: each one walks the scene again, so callers that need the
// controller often should hold on to it.
ModalPanelController* UiCommon::sceneModalPanelController() {
    ModalPanelController* found = nullptr;
    engine::Runtime::current().forEachObject(
        [&](engine::GameObject& o) {
            found = o.getComponent<ModalPanelController>();
            return found == nullptr;
        },
        engine::IncludeInactive::Yes);
    return found;
}

}  // namespace forgeon::ui
