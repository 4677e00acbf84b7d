#pragma once
// Moves its object's camera around a point a person looks at: the camera stays `distance` metres
// from `target`, turned by `yawDegrees` around it and raised by `pitchDegrees` above it.
//
// A person steers it while it is the camera being looked through (engine/world/WorldPick.h):
//   right-drag            orbit around the target
//   middle-drag or Shift+right-drag   pan (the target slides with the pointer)
//   wheel                 zoom (nearer / farther)
//   W A S D (Shift: faster)  move the target over the ground, relative to the view
// A drag that starts on an interface control, and the wheel over one, leave the camera alone, so
// scroll views and panels keep their own use of the pointer. `autoOrbitDegreesPerSecond` turns it
// on its own (a slow tour), in real time so it turns while the game is paused too.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class OrbitCamera : public Component {
public:
    Vec3 target{0, 0, 0};
    float distance = 40.0f;
    float yawDegrees = 0.0f;     // 0: the camera stands behind the target looking along +Z
    float pitchDegrees = 25.0f;  // above the target, looking down
    float minDistance = 4.0f, maxDistance = 300.0f;
    float minPitchDegrees = 5.0f, maxPitchDegrees = 85.0f;
    bool personControls = true;             // false: mouse and keys do not move it
    float autoOrbitDegreesPerSecond = 0.0f;  // 0: still unless steered

    // The moves a person makes, also for code and tests. Pixels are window pixels, y down.
    void orbit(float dxPixels, float dyPixels);
    void pan(float dxPixels, float dyPixels);
    void zoom(float steps);
    // Metres over the ground plane, along the view's right and forward.
    void move(float right, float forward);
    // Puts the object where the values say (done after every frame's moves).
    void place();

    void start() override { place(); }
    void lateUpdate() override;

private:
    void steer();

    bool dragging_ = false;     // a right or middle drag began over the world
    bool hadPointer_ = false;
    Vec2 lastPointer_;          // engine pixels, for devices that report no travel
};

}  // namespace engine
