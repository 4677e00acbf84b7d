#pragma once
// SDL key codes to the engine's keys.
#include "engine/input/Input.h"

#include <SDL.h>

namespace frontend {

engine::Key engineKeyFor(SDL_Keycode key);

}  // namespace frontend
