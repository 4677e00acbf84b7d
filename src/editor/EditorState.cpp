/*
 * Clears the spawn marker labels and unsets the message translator, both shared class-wide.
 */
#include "editor/EditorState.h"

#include "editor/MainGameController.h"
#include "editor/SpawnMarkerLabels.h"

namespace forgeon::editor {

void resetEditorState() {
    SpawnMarkerLabels::clear();
    MainGameController::messageTranslator = nullptr;
}

}  // namespace forgeon::editor
