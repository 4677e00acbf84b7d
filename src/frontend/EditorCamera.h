#pragma once
// A free camera for looking around a scene in the editor: hold the right mouse
// button and drag to look, W/A/S/D/Q/E to fly while it is held, the wheel to
// move along the view. Works in the renderer's right-handed space.
#include "frontend/SceneFrame.h"

namespace frontend {

class EditorCamera {
public:
    // Takes over from a view (usually the scene's own camera) the first time it is used.
    void startFrom(const CameraView& view);
    bool active() const { return active_; }
    void setActive(bool on) { active_ = on; }

    void look(float dxPixels, float dyPixels);
    // Movement in camera axes (right, up, forward), metres.
    void fly(float right, float up, float forward);
    void wheel(float steps) { fly(0, 0, steps * 2.0f); }
    CameraView view(const CameraView& base) const;

private:
    bool active_ = false;
    V3 position_{0, 5, 20};
    float yaw_ = 0, pitch_ = 0;  // radians; yaw 0 looks along -z
};

}  // namespace frontend
