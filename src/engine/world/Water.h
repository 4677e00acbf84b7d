#pragma once
// A flat water surface at its object's height: a square of halfSize around the object, drawn by the
// frontend, and left out of the walkable area by navigation where it lies above the ground.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Water : public Component {
public:
    float halfSizeX = 10;
    float halfSizeZ = 10;
    Color color{0.15f, 0.35f, 0.45f, 0.8f};
};

}  // namespace engine
