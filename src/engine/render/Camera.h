#pragma once
// A camera: looks along its object's forward (+Z) axis with a vertical field of view.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float aspect = 0.0f;          // width / height; 0 follows the screen, as the window draws it
    // The aspect the view has now: `aspect`, or the screen's when that is 0.
    float viewAspect() const;
    int depth = 0;                // higher draws later (on top)
    Color backgroundColor{0.2f, 0.3f, 0.5f, 1};

    // Whether a sphere (world centre, radius) is at least partly inside this camera's view.
    bool seesSphere(Vec3 centre, float radius) const;

    // Subclasses that override these must call them.
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
