/*
 * Turns pointer events into a two-axis value and finds pads by name. A press records where it
 * began, drags move only the current point, and value() reads the difference while the pad is
 * held. Every pad enters a shared list when constructed and leaves it when destroyed, so
 * findActive goes through pads rather than the whole scene.
 */
#include "kit/TouchPad.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace kit {

namespace {
// Every pad alive, of every runtime, in the order they were made.
std::vector<TouchPad*>& livePads() {
    static std::vector<TouchPad*> pads;
    return pads;
}
}  // namespace

TouchPad::TouchPad() { livePads().push_back(this); }

TouchPad::~TouchPad() { std::erase(livePads(), this); }

TouchPad* TouchPad::findActive(std::string_view name) {
    TouchPad* only = nullptr;
    const engine::Runtime& current = engine::Runtime::current();
    for (TouchPad* pad : livePads()) {
        if (&pad->runtime() != &current || pad->gameObject().name() != name) continue;
        if (only) {
            // Two pads of one name: the hierarchy's order decides, as a search by name does.
            engine::GameObject* first = engine::find(name);
            return first ? first->getComponent<TouchPad>() : nullptr;
        }
        only = pad;
    }
    // The list also holds pads on inactive objects, so a single match still has to be checked.
    if (!only || !only->gameObject().activeInHierarchy()) return nullptr;
    return only->gameObject().getComponent<TouchPad>();
}

engine::Vec2 TouchPad::value() const {
    if (!held_) return {};
    // With radius 80, a drag of 40 right and 100 up gives (0.5, 1) after the clamp. The floor of 1
    // prevents a division by zero.
    engine::Vec2 d = (current_ - start_) / std::max(radius, 1.0f);
    return {std::clamp(d.x, -1.0f, 1.0f), std::clamp(d.y, -1.0f, 1.0f)};
}

void TouchPad::onPointerDown(engine::PointerEvent& e) {
    held_ = true;
    start_ = current_ = e.hasPosition ? e.position : engine::Vec2{};
}

void TouchPad::onPointerUp(engine::PointerEvent&) { held_ = false; }
void TouchPad::onBeginDrag(engine::PointerEvent& e) {
    // A drag that follows a press keeps the point where the press began.
    if (!held_) onPointerDown(e);
}
void TouchPad::onDrag(engine::PointerEvent& e) {
    if (e.hasPosition) current_ = e.position;
}
void TouchPad::onEndDrag(engine::PointerEvent&) { held_ = false; }

void TouchPad::hold(engine::Vec2 v) {
    held_ = true;
    start_ = {};
    // Scaled by the same floored radius that value() divides by, so `v` comes back, clamped to
    // -1..1.
    current_ = v * std::max(radius, 1.0f);
}

}  // namespace kit
