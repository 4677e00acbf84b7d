/*
 * Attaches the translation component to labels, and to a button's caption after renaming that
 * caption.
 */
#include "scenes/MenuUiKit.h"

#include "engine/core/GameObject.h"
#include "shell/TranslateUI.h"

using namespace forgeon::shell;

namespace forgeon::scenes::menuui {

void translated(engine::GameObject& labelObject) { labelObject.addComponent<TranslateUI>(); }

engine::GameObject& translatedCaption(engine::GameObject& buttonObject) {
    if (engine::GameObject* caption = buttonObject.find("Text")) {
        // The caption of "ButtonPlayGame" becomes "TextButtonPlayGame".
        caption->setName("Text" + buttonObject.name());
        translated(*caption);
    }
    return buttonObject;
}

}  // namespace forgeon::scenes::menuui
