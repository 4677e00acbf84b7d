#pragma once
// What the application tells the window (and the headless renderer) about its own data.
#include "frontend/Frontend.h"
#include "frontend/FontSet.h"

namespace engine {
class Runtime;
}

namespace forgeon::app {

// Spawn markers labelled by the editor: group k shows the position of the k-th stored record.
frontend::FrontendHooks applicationFrontendHooks();

// The interface fonts: those a released bundle carries in its asset folder's "fonts", else the
// system's.
frontend::FontPaths interfaceFonts(const engine::Runtime& runtime);

}  // namespace forgeon::app
