/*
 * Tears down the window and its context, and handles drawable size, current context and
 * fullscreen.
 */
#include "frontend/SdlWindow.h"

namespace frontend {

// The context goes before its window. A null window_ means there is no subsystem reference to give
// back here.
SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

WindowSize SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void SdlWindow::makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

void SdlWindow::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace frontend
