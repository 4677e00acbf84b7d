#include "editor/EditorShortcuts.h"

#include "editor/MainGameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"

namespace forgeon::editor {

void EditorShortcuts::update() {
    const engine::Input& in = runtime().input();
    // Each letter's chord is the one held when it went down: a tap quicker than a frame still
    // counts, and a Control let go before the frame ends does not lose it.
    auto chord = [&](engine::Key key) { return in.getKeyDown(key) && in.modifiersAtPress(key).control; };
    const bool undoKey = chord(engine::Key::Z), redoKey = chord(engine::Key::Y), saveKey = chord(engine::Key::S);
    if (!undoKey && !redoKey && !saveKey) return;
    MainGameController* editor = gameObject().getComponent<MainGameController>();
    if (!editor || !editor->isCreateGameMode || !editor->enabled()) return;
    // While a text field is being typed into, the keys are the field's: its text is not even
    // stored yet, so undoing a file change under it would surprise.
    if (engine::GameObject* canvas = editor->CanvasCreateEditGameLevel.get())
        for (const engine::InputField* field : canvas->getComponentsInChildren<engine::InputField>())
            if (field->isFocused()) return;
    if (undoKey) {
        if (in.modifiersAtPress(engine::Key::Z).shift)
            editor->redoLastChange();
        else
            editor->undoLastChange();
    } else if (redoKey) {
        editor->redoLastChange();
    } else {
        editor->saveAndStay();
    }
}

}  // namespace forgeon::editor
