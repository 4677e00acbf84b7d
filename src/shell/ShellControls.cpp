/*
 * Reads and changes the interface controls of an object without the caller knowing which kind of
 * control it carries. Each function looks the component up anew by type and keeps nothing between
 * calls. Where several kinds could match, the first one in the if chain wins. Reads fall back to a
 * neutral value, so a caller cannot tell a missing control from one that is empty, off or at index
 * 0.
 */
#include "shell/ShellControls.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"

namespace ShellControls {

std::string text(const engine::GameObject* object) {
    if (object == nullptr) return {};
    // The text field is asked before the label, in the same order as in setText, so a value
    // written to an object carrying both is read back from the same control.
    if (const auto* field = object->getComponent<engine::InputField>()) return field->text();
    if (const auto* label = object->getComponent<engine::Label>()) return label->text();
    return {};
}

void setText(engine::GameObject* object, std::string_view value) {
    if (object == nullptr) return;
    if (auto* field = object->getComponent<engine::InputField>()) {
        field->setText(std::string(value));
    } else if (auto* label = object->getComponent<engine::Label>()) {
        label->setText(std::string(value));
    }
}

void setColor(engine::GameObject* object, engine::Color colour) {
    if (object == nullptr) return;
    // The lookup goes through Graphic, so no separate branch per visible kind is needed.
    if (auto* graphic = object->getComponent<engine::Graphic>()) graphic->color = colour;
}

void setUsable(engine::GameObject* object, bool usable) {
    if (object == nullptr) return;
    if (auto* control = object->getComponent<engine::Selectable>()) control->interactable = usable;
}

bool usable(const engine::GameObject* object) {
    if (object == nullptr) return false;
    const auto* control = object->getComponent<engine::Selectable>();
    // False covers both a control that is switched off and an object without one.
    return control != nullptr && control->interactable;
}

void setPicture(engine::GameObject* object, const std::string& pictureName) {
    if (object == nullptr) return;
    // Stays null for an empty name, and the null is still assigned below; that is how a picture is
    // removed instead of the old one being kept.
    std::shared_ptr<engine::Image> picture;
    if (!pictureName.empty()) picture = object->runtime().resources().picture(pictureName);
    if (auto* image = object->getComponent<engine::UiImage>()) {
        // The two kinds keep their picture in differently named members. Only one branch runs, so
        // the pointer is moved at most once.
        image->picture = std::move(picture);
    } else if (auto* raw = object->getComponent<engine::RawImage>()) {
        raw->texture = std::move(picture);
    }
}

bool isOn(const engine::GameObject* object) {
    if (object == nullptr) return false;
    const auto* toggle = object->getComponent<engine::Toggle>();
    return toggle != nullptr && toggle->isOn();
}

int dropdownValue(const engine::GameObject* object) {
    if (object == nullptr) return 0;
    const auto* dropdown = object->getComponent<engine::Dropdown>();
    // 0 is also a real index, the first option, so check for the control separately where the
    // difference matters.
    return dropdown != nullptr ? dropdown->value() : 0;
}

void setDropdownValue(engine::GameObject* object, int value, Notify notify) {
    if (object == nullptr) return;
    auto* dropdown = object->getComponent<engine::Dropdown>();
    if (dropdown == nullptr) return;
    // Listeners is the default argument. Pass Quietly when filling a form from stored data, so
    // that the change handlers do not run as if the user had chosen.
    if (notify == Notify::Listeners) {
        dropdown->setValue(value);
    } else {
        dropdown->setValueWithoutNotify(value);
        // The quiet setter is followed by an explicit refresh so that the caption matches the new
        // index.
        dropdown->refreshShownValue();
    }
}

void show(const engine::ObjectHandle& object, bool shown) {
    // The handle is resolved at each call, and one with no object behind it is skipped; shown()
    // reports such a handle as hidden.
    if (auto* o = object.get()) o->setActive(shown);
}

bool shown(const engine::ObjectHandle& object) {
    const auto* o = object.get();
    return o != nullptr && o->activeSelf();
}

}  // namespace ShellControls
