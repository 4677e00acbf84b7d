/*
 * Turns a drag into a value from the press position and the latest position; held_ gates the
 * result.
 */
#include "kit/TouchPad.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace kit {

engine::Vec2 TouchPad::value() const {
    if (!held_) return {};
    // With radius 80, a drag of 40 gives 0.5 and one of 120 is clamped to 1; a radius of 0 counts
    // as 1.
    engine::Vec2 d = (current_ - start_) / std::max(radius, 1.0f);
    return {std::clamp(d.x, -1.0f, 1.0f), std::clamp(d.y, -1.0f, 1.0f)};
}

void TouchPad::onPointerDown(engine::PointerEvent& e) {
    held_ = true;
    start_ = current_ = e.hasPosition ? e.position : engine::Vec2{};
}

void TouchPad::onPointerUp(engine::PointerEvent&) { held_ = false; }
void TouchPad::onBeginDrag(engine::PointerEvent& e) {
    if (!held_) onPointerDown(e);
}
void TouchPad::onDrag(engine::PointerEvent& e) {
    if (e.hasPosition) current_ = e.position;
}
void TouchPad::onEndDrag(engine::PointerEvent&) { held_ = false; }

void TouchPad::hold(engine::Vec2 v) {
    held_ = true;
    start_ = {};
    // Scaled by the same radius that value() divides by.
    current_ = v * std::max(radius, 1.0f);
}

}  // namespace kit
