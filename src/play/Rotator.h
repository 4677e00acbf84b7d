#pragma once
// Turns its object steadily about its own axes (pickups that spin in place).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace forgeon::play {

class Rotator : public engine::Component {
public:
    engine::Vec3 rotationVector{0, 45, 0};  // degrees per second about the object's own x, y, z

    void update() override;
};

}  // namespace forgeon::play
