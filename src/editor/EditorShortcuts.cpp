#include "editor/EditorShortcuts.h"

#include "editor/MainGameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"

namespace forgeon::editor {

void EditorShortcuts::update() {
    const engine::Input& in = runtime().input();
    if (!in.getKey(engine::Key::LeftControl) && !in.getKey(engine::Key::RightControl)) return;
    MainGameController* editor = gameObject().getComponent<MainGameController>();
    if (!editor || !editor->isCreateGameMode || !editor->enabled()) return;
    // While a text field is being typed into, the keys are the field's: its text is not even
    // stored yet, so undoing a file change under it would surprise.
    if (engine::GameObject* canvas = editor->CanvasCreateEditGameLevel.get())
        for (const engine::InputField* field : canvas->getComponentsInChildren<engine::InputField>())
            if (field->isFocused()) return;
    const bool shift = in.getKey(engine::Key::LeftShift) || in.getKey(engine::Key::RightShift);
    if (in.getKeyDown(engine::Key::Z)) {
        if (shift)
            editor->redoLastChange();
        else
            editor->undoLastChange();
    } else if (in.getKeyDown(engine::Key::Y)) {
        editor->redoLastChange();
    } else if (in.getKeyDown(engine::Key::S)) {
        editor->saveAndStay();
    }
}

}  // namespace forgeon::editor
