#pragma once
// An on-screen pad ("MoveTouchpad", "TurnAndLookTouchpad"): while a finger (or the mouse) holds
// it, its value is the drag from where the press began, as a fraction of `radius` in each axis
// (-1..1, x right and y up). It keeps working while its picture is transparent.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kit {

class TouchPad : public engine::Component {
public:
    float radius = 80;  // reference pixels of drag that give a full value

    TouchPad();
    ~TouchPad() override;
    TouchPad(const TouchPad&) = delete;
    TouchPad& operator=(const TouchPad&) = delete;

    // The pad of the active object named `name` in the current runtime, or none; with several
    // pads of that name, the one a search by name finds first. Only live pads are looked at, so
    // the player can ask every frame (most platforms have none at all).
    static TouchPad* findActive(std::string_view name);

    bool isHeld() const { return held_; }
    engine::Vec2 value() const;

    // A press by name (no place) holds the pad at its centre.
    void onPointerDown(engine::PointerEvent& e) override;
    void onPointerUp(engine::PointerEvent& e) override;
    void onBeginDrag(engine::PointerEvent& e) override;
    void onDrag(engine::PointerEvent& e) override;
    void onEndDrag(engine::PointerEvent& e) override;
    void onDisable() override { held_ = false; }
    bool handlesPointerEvents() const override { return true; }

    // For a driver without pointer events (tests, scripts): hold with this value, or release.
    void hold(engine::Vec2 value);
    void release() { held_ = false; }

private:
    bool held_ = false;
    engine::Vec2 start_;
    engine::Vec2 current_;
};

}  // namespace kit
