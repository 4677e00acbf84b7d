#pragma once
// Common base of the controls a person can use. A control that is not interactable, disabled or
// on an inactive object ignores presses (code may still change its value).

#include "engine/core/Component.h"

namespace engine {

class Graphic;

class Selectable : public Component {
public:
    bool interactable = true;
    // Whether a press would do something now.
    bool isUsable() const { return interactable && isActiveAndEnabled(); }
    bool handlesPointerEvents() const override { return true; }
};

}  // namespace engine
