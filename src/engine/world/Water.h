#pragma once
// A flat water surface at its object's height: a rectangle of halfSize around the object, turned
// with the object about the up axis, drawn by the frontend, and left out of the walkable area by
// navigation where it lies above the ground. Water never moves once its scene has started.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Water : public Component {
public:
    float halfSizeX = 10;
    float halfSizeZ = 10;
    Color color{0.15f, 0.35f, 0.45f, 0.8f};
    float glow = 0;  // 0 = lit normally, 1 = shines in its own colour
};

}  // namespace engine
