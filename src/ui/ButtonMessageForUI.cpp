/*
 * Turns a pointer event on a control into a call by name on another object. The three pointer
 * handlers each compare useEvent with their own event and check the control, then hand over to
 * clickCall, which delivers to whatever toSendObject holds. That target is authored, set directly,
 * or looked up by tag in lookUpTarget, either once or through a repeating call that ends itself on
 * success.
 */
#include "ui/ButtonMessageForUI.h"

#include <spdlog/spdlog.h>

#include "engine/ui/Selectable.h"

namespace forgeon::ui {

namespace {
// Used both as the key in the operation table and as the name given to invokeRepeating and
// cancelInvoke; the three must match for the lookup to be found and stopped.
constexpr const char* kRepeatingLookup = "findTargetByTagRepeating";
constexpr float kLookupInterval = 1.0f;
}  // namespace

const engine::OperationTable& ButtonMessageForUI::operationTable() {
    static const auto table = engine::OperationTable::of<ButtonMessageForUI>({
        {"clickCall", &ButtonMessageForUI::clickCall},
        {"setTargetUGUI", &ButtonMessageForUI::setTargetUGUI},
        {"reserLinkConnection", &ButtonMessageForUI::reserLinkConnection},
        {"KelOnPointerEnter", &ButtonMessageForUI::KelOnPointerEnter},
        {"KelOnPointerExit", &ButtonMessageForUI::KelOnPointerExit},
        {kRepeatingLookup, &ButtonMessageForUI::findTargetByTagRepeating},
    });
    return table;
}

void ButtonMessageForUI::start() { lookUpTarget(); }

bool ButtonMessageForUI::controlUsable() const {
    // A greyed-out control does nothing when pressed, whoever presses it.
    const engine::Selectable* control = gameObject().getComponent<engine::Selectable>();
    // An object without a Selectable counts as usable, so plain images can carry a router too.
    return !control || control->isUsable();
}

void ButtonMessageForUI::onPointerDown(engine::PointerEvent&) {
    if (useEvent == _EventType::ButtDown && controlUsable()) clickCall();
}

void ButtonMessageForUI::onPointerUp(engine::PointerEvent&) {
    if (useEvent == _EventType::buttUP && controlUsable()) clickCall();
}

void ButtonMessageForUI::onPointerClick(engine::PointerEvent&) {
    if (useEvent == _EventType::click && controlUsable()) clickCall();
}

// The usable check sits in the pointer handlers, so a direct call from code or through the
// operation table delivers whatever the control's state.
void ButtonMessageForUI::clickCall() {
    engine::GameObject* target = toSendObject.get();
    // A target on its way out (destroyed this frame, e.g. by a scene change) no longer answers.
    if (!target || target->isDestroyed()) return;
    engine::Arg pressed = &gameObject();
    if (includeChildren) target->broadcastMessage(functionToCall, pressed);
    else target->sendMessage(functionToCall, pressed);
}

void ButtonMessageForUI::setTargetUGUI(engine::GameObject* target) { toSendObject = target; }

void ButtonMessageForUI::reserLinkConnection() { lookUpTarget(); }

void ButtonMessageForUI::KelOnPointerEnter(engine::GameObject* object) {
    spdlog::debug("OnPointerEnter : {}", object ? object->name() : std::string());
}

void ButtonMessageForUI::KelOnPointerExit(engine::GameObject*) {}

void ButtonMessageForUI::lookUpTarget() {
    if (!wantAutoFind) return;
    if (!recursiveFinding) {
        // The result is assigned as it comes, so it takes the place of an authored target.
        toSendObject = engine::findWithTag(toSendObjectTag);
        return;
    }
    // A second request while a lookup is pending restarts it rather than running two.
    cancelInvoke(kRepeatingLookup);
    // The first attempt comes one interval after the request, not at once; until then toSendObject
    // keeps its earlier value.
    invokeRepeating(kRepeatingLookup, kLookupInterval, kLookupInterval);
}

void ButtonMessageForUI::findTargetByTagRepeating() {
    toSendObject = engine::findWithTag(toSendObjectTag);
    if (toSendObject) cancelInvoke(kRepeatingLookup);
}

}  // namespace forgeon::ui
