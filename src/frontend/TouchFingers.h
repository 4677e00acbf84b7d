#pragma once
// A touch screen's fingers on the interface. The first finger down (while no other is) works the
// controls as the mouse's left button does, but is no mouse to the game: no pointer button and no
// pointer travel, so a thumb on the move pad neither fires nor turns the view. Each further finger
// presses, drags and releases the control under it on its own, so one thumb can hold the move pad
// while the other works the look pad or a button.

#include <cstdint>
#include <map>
#include <optional>

#include "engine/core/Handle.h"

namespace engine {
class Runtime;
}

namespace frontend {

class EngineUi;

class TouchFingers {
public:
    explicit TouchFingers(EngineUi& ui) : ui_(ui) {}

    // Places in reference units (1280 x 720, origin top left), as EngineUi takes them.
    void down(engine::Runtime& runtime, std::int64_t finger, float x, float y);
    void move(engine::Runtime& runtime, std::int64_t finger, float x, float y);
    void up(engine::Runtime& runtime, std::int64_t finger, float x, float y);

private:
    struct Held {
        engine::ObjectHandle object;
        bool dragging = false;
    };
    EngineUi& ui_;
    std::optional<std::int64_t> first_;
    std::map<std::int64_t, Held> others_;
};

}  // namespace frontend
