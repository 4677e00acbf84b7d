#pragma once
// What the application tells the window (and the headless renderer) about its own data.
#include "frontend/Frontend.h"

namespace forgeon::app {

// Spawn markers labelled by the editor: group k shows the position of the k-th stored record.
frontend::FrontendHooks applicationFrontendHooks();

}  // namespace forgeon::app
