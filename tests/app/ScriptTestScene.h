#pragma once
// A small scene with one control of every kind, each wired the way the application wires its
// own: routers to the controller on "GameController", change events to labels, a modal panel.

namespace engine {
class Runtime;
}

namespace apptest {

// Registers "ControlsScene" (build index 0) and "OtherScene" (index 1) and the "ButtonUseIt" template.
void registerScriptTestScenes(engine::Runtime& runtime);

}  // namespace apptest
