/*
 * Reads and writes whichever control an object carries, trying component types in a fixed order
 * and using the first match. Null objects and absent components end in an empty, false or zero
 * result, or in no action. Text, switch and drop-down writes go through the control's own setters
 * and can run its listeners, while colour, picture and usable writes assign plain fields.
 */
#include "engine/ui/Controls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"

namespace engine::controls {

std::string text(const GameObject* object) {
    if (!object) return {};
    // When an object has both, the text field wins over the label, here and in setText.
    if (const auto* field = object->getComponent<InputField>()) return field->text();
    if (const auto* label = object->getComponent<Label>()) return label->text();
    return {};
}

void setText(GameObject* object, std::string_view value) {
    if (!object) return;
    if (auto* field = object->getComponent<InputField>()) {
        // The field applies its own line-break and length rules, and its onValueChanged listeners
        // run if the resulting text differs.
        field->setText(std::string(value));
    } else if (auto* label = object->getComponent<Label>()) {
        label->setText(std::string(value));
    }
}

void setColor(GameObject* object, Color colour) {
    if (!object) return;
    if (auto* image = object->getComponent<UiImage>()) {
        image->color = colour;
    } else if (auto* label = object->getComponent<Label>()) {
        label->color = colour;
    } else if (auto* graphic = object->getComponent<Graphic>()) {
        graphic->color = colour;
    }
}

void setPicture(GameObject* object, std::shared_ptr<Image> picture) {
    if (!object) return;
    if (auto* raw = object->getComponent<RawImage>()) {
        raw->texture = std::move(picture);
    } else if (auto* image = object->getComponent<UiImage>()) {
        image->picture = std::move(picture);
    }
}

void setPictureNamed(GameObject* object, const std::string& pictureName) {
    if (!object) return;
    // An empty name skips the resource lookup and passes null on, which clears the picture.
    setPicture(object, pictureName.empty() ? nullptr : object->runtime().resources().picture(pictureName));
}

Toggle* toggleOf(GameObject* object) { return object ? object->getComponent<Toggle>() : nullptr; }

// A missing switch arrives at the other overload as null and reads as false.
bool isOn(const GameObject* object) { return object && isOn(object->getComponent<Toggle>()); }

bool isOn(const Toggle* toggle) { return toggle && toggle->isOn(); }

void setOn(Toggle* toggle, bool on) {
    if (toggle) toggle->setIsOn(on);
}

void setUsable(GameObject* object, bool usable) {
    if (!object) return;
    // Writes to all the controls on the object, whereas usable() reads back only the first one
    // found.
    for (auto* control : object->getComponents<Selectable>()) control->interactable = usable;
}

bool usable(const GameObject* object) {
    const auto* control = object ? object->getComponent<Selectable>() : nullptr;
    // This is the stored flag alone, not the isUsable() test that controls apply to clicks.
    return control && control->interactable;
}

int dropdownValue(const GameObject* object) {
    const auto* dropdown = object ? object->getComponent<Dropdown>() : nullptr;
    // 0 is also the first option's index, so a caller cannot tell a missing drop-down from that
    // choice.
    return dropdown ? dropdown->value() : 0;
}

void setDropdownValue(GameObject* object, int value, Notify notify) {
    auto* dropdown = object ? object->getComponent<Dropdown>() : nullptr;
    if (!dropdown) return;
    if (notify == Notify::Listeners) {
        dropdown->setValue(value);
    } else {
        dropdown->setValueWithoutNotify(value);
        // The quiet setter returns early when the index is unchanged, so this redraws the caption
        // even then, for instance when 0 is set over 0.
        dropdown->refreshShownValue();
    }
}

void show(GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}

bool shown(const GameObject* object) { return object && object->activeSelf(); }

GameObject* descendant(GameObject* root, std::string_view name) {
    if (root == nullptr) return nullptr;
    GameObject* found = nullptr;
    root->visit([&](GameObject& o) {
        if (o.name() == name) {
            // Returning false ends the walk here, so a later object of the same name cannot
            // replace the first match.
            found = &o;
            return false;
        }
        return true;
    });
    return found;
}

}  // namespace engine::controls
