// The window's OpenGL 3.3 core context; the page's WebGL 2 one is in web/SdlWindowOpen.cpp.
#include "frontend/SdlWindow.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace frontend {

// Each early return leaves a reason in `error`. Once window_ is set, the destructor of `w` does
// the cleaning up, so later failures simply return.
std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // A thread holds one current context: an offscreen EGL one would make the window's fail.
    if (epoxy_has_egl() && eglGetCurrentContext() != EGL_NO_CONTEXT)
        eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both; changed later, they would not affect this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.size.width, options.size.height, flags);
    if (!w->window_) {
        error = SDL_GetError();
        // With window_ null the destructor skips the subsystem, so the reference taken above is
        // released by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // Keeps the flag in step with the real window, or the first toggleFullscreen would ask for the
    // state it already has.
    w->fullscreen_ = options.fullscreen;
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = SDL_GetError();
        return nullptr;  // the destructor closes the window and the subsystem
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // The swap interval belongs to the current context, so this follows SDL_GL_MakeCurrent, as
    // does the version query below.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // epoxy gives major * 10 + minor, so 3.2 reads as 32 and is refused.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available";
        return nullptr;
    }
    SDL_StartTextInput();
    return w;
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace frontend
