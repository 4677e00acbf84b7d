#pragma once
// How the application's window opens.
#include "frontend/FontSet.h"
#include "frontend/LightPath.h"

#include <optional>
#include <string>
#include <string_view>

namespace frontend {

struct WindowSize {
    int width = 1280;
    int height = 720;
    bool operator==(const WindowSize&) const = default;
};

// Steps of the engine clock in a windowed run.
enum class FrameClock { RealTime, FixedStep };

struct WindowOptions {
    WindowSize size;
    bool fullscreen = false;
    std::string title = "Forgeon";
    bool vsync = true;
    FrameClock clock = FrameClock::RealTime;
    FontPaths fonts;
    LightPath light;
};

// "1280x720" -> size; nullopt for anything else (sides 1..16384).
std::optional<WindowSize> parseWindowSize(std::string_view text);

}  // namespace frontend
