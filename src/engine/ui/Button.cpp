/*
 * A click that arrives while the button is unusable is dropped silently.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::onPointerClick(PointerEvent&) {
    if (isUsable()) onClick.invoke();
}

}  // namespace engine
