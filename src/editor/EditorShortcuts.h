#pragma once
// The editor's keyboard shortcuts on the "GameController" object: Ctrl+Z undoes the last change,
// Ctrl+Y (or Ctrl+Shift+Z) redoes it, Ctrl+S saves the game and stays in the editor. Only while
// the scene edits and no text field has the keyboard; play mode and the view-only visit leave
// the keys alone.
#include "engine/core/Component.h"

namespace forgeon::editor {

class EditorShortcuts : public engine::Component {
public:
    void update() override;
};

}  // namespace forgeon::editor
