/*
 * Turns an SDL key code into the engine's key by shifting runs of consecutive codes and looking up
 * the remaining keys one by one, with no state of its own.
 */
#include "frontend/SdlKeys.h"

namespace frontend {

engine::Key engineKeyFor(SDL_Keycode k) {
    using engine::Key;
    // The offset within SDL's run is added to the engine's first key: SDLK_c lies 2 past SDLK_a,
    // so it becomes Key::A + 2. This holds only while the engine's letters, digits and function
    // keys each stay consecutive and in the same order.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    // Keys without a case, keypad digits among them, end here.
    default: return Key::Unknown;
    }
}

}  // namespace frontend
