#pragma once
// What a pointer press, release or click tells the components of the object it reached.

#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEvent {
    Vec2 position;                  // in the 1280x720 reference space (lower-left origin), if known
    bool hasPosition = false;       // false for presses by name (scripts), which have no place
    int button = 0;                 // 0 = primary
    GameObject* target = nullptr;   // the object that was pressed
    bool used = false;              // a component may mark the event as handled
};

}  // namespace engine
