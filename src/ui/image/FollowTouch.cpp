#include "ui/image/FollowTouch.h"

#include "engine/ui/RectTransform.h"

namespace forgeon::ui {

void FollowTouch::start() {
    if (parentCanvasOfImageToMove.get()) return;
    engine::GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    engine::Canvas* canvas = root->getComponent<engine::Canvas>();
    if (!canvas) canvas = gameObject().getComponentInParent<engine::Canvas>();
    parentCanvasOfImageToMove = canvas;
}

void FollowTouch::onDrag(engine::PointerEvent& event) {
    if (!event.hasPosition) return;
    auto* element = gameObject().getComponent<engine::RectTransform>();
    if (!element) return;
    // Pointer events arrive in the reference space every canvas covers, so the pointer's point in
    // the canvas rectangle is already the element's place in interface world space.
    const engine::Vec2 point = event.position;
    const engine::Vec2 centre = element->worldRect().center();
    element->anchoredPosition.x += point.x - centre.x;
    element->anchoredPosition.y += point.y - centre.y;
}

}  // namespace forgeon::ui
