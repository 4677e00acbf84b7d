#pragma once
// Moves an interface element with the dragging pointer: the element's centre follows the pointer
// (no grab offset) inside its canvas.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Canvas.h"

namespace forgeon::ui {

class FollowTouch : public engine::Component {
public:
    // The canvas the element moves in; the canvas of the element's root object when not set.
    engine::Handle<engine::Canvas> parentCanvasOfImageToMove;

    void start() override;
    void onBeginDrag(engine::PointerEvent&) override {}
    void onDrag(engine::PointerEvent& event) override;
    void onEndDrag(engine::PointerEvent&) override {}
    bool handlesPointerEvents() const override { return true; }
};

}  // namespace forgeon::ui
