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

    // The view volume as it is now, with its trigonometry worked out once, for testing many
    // spheres in one pass.
    struct Frustum {
        Vec3 position, forward, right, up;
        float nearPlane = 0, farPlane = 0;
        float cosH = 1, sinH = 0, cosV = 1, sinV = 0;  // half angles, horizontal and vertical
        bool seesSphere(Vec3 centre, float radius) const;
    };
    Frustum frustum() const;

    // Whether a sphere (world centre, radius) is at least partly inside this camera's view.
    bool seesSphere(Vec3 centre, float radius) const { return frustum().seesSphere(centre, radius); }

    // Subclasses that override these must call them.
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
