#pragma once
// The SDL2 window with its OpenGL 3.3 core context.
#include "frontend/WindowOptions.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace frontend {

class SdlWindow {
public:
    // Nullptr (reason in `error`) when there is no display or no GL 3.3.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Size of the drawable in pixels (may differ from the window size on high-density screens).
    WindowSize drawableSize() const;
    void swap();
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    void makeCurrent();
    SDL_Window* handle() const { return window_; }
    std::uint32_t windowId() const { return SDL_GetWindowID(window_); }

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullscreen_ = false;
};

}  // namespace frontend
