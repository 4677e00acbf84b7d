/*
 * Routes each finger either to EngineUi's pointer calls or straight to the engine's press, drag
 * and release functions. down() makes that choice, and move() and up() follow it until the finger
 * lifts, looking it up by finger id; ids they do not know are ignored.
 */
#include "frontend/TouchFingers.h"

#include "engine/core/GameObject.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "frontend/EngineUi.h"

namespace frontend {
namespace {

// The engine's reference space counts y upwards.
engine::Vec2 engineSpace(float x, float y) { return {x, engine::RectTransform::kReferenceHeight - y}; }

}  // namespace

void TouchFingers::down(engine::Runtime& runtime, std::int64_t finger, float x, float y) {
    // With A and B held, lifting A empties first_, yet a new finger C still joins others_ while B
    // stays down.
    if (!first_ && others_.empty()) {
        first_ = finger;
        ui_.pointerDown(runtime, x, y);
        return;
    }
    if (first_ == finger || others_.count(finger)) return;
    engine::GameObject* pressed = engine::fingerDownAt(runtime, engineSpace(x, y));
    // A press on nothing is kept with an empty handle, so the finger still counts as held.
    others_[finger] = Held{pressed ? pressed->handle() : engine::ObjectHandle{}, false};
}

void TouchFingers::move(engine::Runtime& runtime, std::int64_t finger, float x, float y) {
    if (first_ == finger) {
        ui_.pointerDrag(runtime, x, y);
        return;
    }
    auto held = others_.find(finger);
    if (held == others_.end()) return;
    engine::GameObject* object = held->second.object.get();
    if (!object) return;
    if (!held->second.dragging) {
        held->second.dragging = true;
        engine::beginDrag(*object, engineSpace(x, y));
    }
    engine::drag(*object, engineSpace(x, y));
}

void TouchFingers::up(engine::Runtime& runtime, std::int64_t finger, float x, float y) {
    if (first_ == finger) {
        first_.reset();
        ui_.pointerUp(runtime, x, y);
        return;
    }
    auto held = others_.find(finger);
    if (held == others_.end()) return;
    const Held h = held->second;
    // Forgotten before the engine is called, and even if the pressed object is gone; h is a copy
    // because erasing invalidates the iterator.
    others_.erase(held);
    engine::GameObject* object = h.object.get();
    if (!object) return;
    if (h.dragging) engine::endDrag(*object, engineSpace(x, y));
    engine::fingerUpOn(*object, engineSpace(x, y));
}

}  // namespace frontend
