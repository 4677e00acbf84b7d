#pragma once
// Every class-wide value of the editor layer back to its start (tests and a fresh run).
namespace forgeon::editor {

void resetEditorState();

}  // namespace forgeon::editor
