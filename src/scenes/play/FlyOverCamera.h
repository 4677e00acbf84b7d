#pragma once
// The intro camera: a slow circle high over the play area, looking at its middle.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace forgeon::scenes {

class FlyOverCamera : public engine::Component {
public:
    engine::Vec3 centre{0, 0, -10};
    float radius = 55;
    float height = 28;
    float degreesPerSecond = 6;

    void start() override { place(); }
    void lateUpdate() override { place(); }

private:
    void place();
    float angle_ = 20;
};

}  // namespace forgeon::scenes
