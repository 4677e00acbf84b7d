/*
 * Builds the environment scenes' own controls on top of the shared kit, creating root objects
 * through the current runtime. The helpers look components up on finished objects and wire them
 * together. Lookups return null, and setters do nothing, when the component is absent.
 */
#include "scenes/environment/EnvironmentUiKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Toggle.h"
#include "scenes/ModalPanelTemplate.h"
#include "ui/ButtonMessageForUI.h"
#include "ui/ModalPanelController.h"

using namespace forgeon::ui;

namespace forgeon::scenes::envui {

using engine::GameObject;

GameObject& rootObject(std::string name) { return engine::Runtime::current().createObject(std::move(name)); }

GameObject& canvas(std::string name, int sortOrder) { return uikit::canvas(rootObject(std::move(name)), sortOrder); }

void autoFindController(GameObject& o) {
    if (auto* router = o.getComponent<ButtonMessageForUI>()) {
        router->wantAutoFind = true;
        router->toSendObjectTag = "GameController";
    }
}

engine::Toggle* toggleComponent(GameObject& o) { return o.getComponent<engine::Toggle>(); }

// The group component sits on the first switch's parent, yet switches under other parents join it
// too. An empty list, or a first switch without a parent, leaves everything ungrouped.
void groupToggles(const std::vector<GameObject*>& toggles, bool allowAllOff) {
    if (toggles.empty()) return;
    GameObject* holder = toggles.front()->parent();
    if (!holder) return;
    auto& group = holder->addComponent<engine::ToggleGroup>();
    group.allowSwitchOff = allowAllOff;
    for (GameObject* o : toggles)
        if (auto* t = o->getComponent<engine::Toggle>()) t->setGroup(&group);
}

engine::InputField* inputFieldOf(GameObject& o) { return o.getComponent<engine::InputField>(); }
engine::RawImage* rawImageOf(GameObject& o) { return o.getComponent<engine::RawImage>(); }

void showPicture(GameObject& o, std::shared_ptr<engine::Image> picture) {
    if (auto* raw = o.getComponent<engine::RawImage>()) raw->texture = std::move(picture);
}

GameObject& colorPicker(GameObject& parent, std::string name, Box box, std::string fieldName, GameObject* receiver) {
    GameObject& o = parent.createChild(std::move(name));
    // The picker and its text field share `box`: with a height of 300 the picker takes 0 to 244
    // and the field 252 to 296, so the height must exceed 56.
    setBox(o, {box.x, box.y, box.w, box.h - 56});
    auto& picker = o.addComponent<engine::ColorPicker>();
    picker.includeAlphaInText = true;
    picker.receiver = receiver;
    picker.receiverOperation = "gotColorChangeFromPicker";
    // The field gets no target of its own, since the picker, linked to it below, reports to
    // `receiver`.
    GameObject& field = inputField(parent, std::move(fieldName), {box.x, box.y + box.h - 48, box.w, 44}, nullptr, "");
    picker.linkTextField(field.getComponent<engine::InputField>());
    return field;
}

void registerTemplate(std::string name, void (*build)(GameObject&)) {
    engine::Runtime::current().resources().addTemplate(std::move(name), build);
}

engine::Handle<ModalPanelController> addModalPanel(GameObject& receiver) {
    // Order 20 sets this canvas apart from those left at the default 0.
    GameObject& holder = canvas("CanvasModalPanel", 20);
    return &ModalPanelTemplate::addTo(holder, &receiver);
}

}  // namespace forgeon::scenes::envui
