/*
 * Finds a control's caption child by the fixed name its kind uses, renames it after the control
 * and adds TranslateUI to it. The component found on the control decides which name to look for.
 */
#include "scenes/TranslatedCaptions.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "shell/TranslateUI.h"

namespace forgeon::scenes {

namespace {

void renameAndMark(engine::GameObject& control, const char* childName) {
    engine::GameObject* caption = control.find(childName);
    // A control built without a caption, such as a switch with an empty one, is left unchanged.
    if (caption == nullptr) return;
    caption->setName(std::string(childName) + control.name());
    translated(*caption);
}

}  // namespace

engine::GameObject& translated(engine::GameObject& labelObject) {
    // Marking a label twice keeps a single TranslateUI on it.
    if (labelObject.getComponent<shell::TranslateUI>() == nullptr) labelObject.addComponent<shell::TranslateUI>();
    return labelObject;
}

engine::GameObject& translatedCaption(engine::GameObject& control) {
    if (control.getComponent<engine::InputField>() != nullptr)
        renameAndMark(control, "Placeholder");
    else if (control.getComponent<engine::Toggle>() != nullptr)
        renameAndMark(control, "Label");
    else
        renameAndMark(control, "Text");
    return control;
}

engine::GameObject& translatedOptions(engine::GameObject& dropdown) { return translated(dropdown); }

}  // namespace forgeon::scenes
