/*
 * Queues a press of virtualButton on pointer down and its release on pointer up; an empty name
 * queues nothing.
 */
#include "kit/TouchButton.h"

#include "engine/core/Runtime.h"

namespace kit {

void TouchButton::onPointerDown(engine::PointerEvent&) {
    if (!virtualButton.empty()) runtime().input().queueButton(virtualButton, true);
}
void TouchButton::onPointerUp(engine::PointerEvent&) {
    if (!virtualButton.empty()) runtime().input().queueButton(virtualButton, false);
}

}  // namespace kit
