#pragma once
// What a pointer press, release or click tells the components of the object it reached.

#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEvent {
    Vec2 position;                  // screen position in pixels (lower-left origin), if known
    int button = 0;                 // 0 = primary
    GameObject* target = nullptr;   // the object that was pressed
    bool used = false;              // a component may mark the event as handled
};

}  // namespace engine
