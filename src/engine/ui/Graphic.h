#pragma once
// Something drawn in a rectangle: a colour with alpha, and whether it catches presses.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;  // presses on it are caught (and passed to its nearest handler)
};

}  // namespace engine
