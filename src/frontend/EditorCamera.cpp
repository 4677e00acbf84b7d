/*
 * Holds a position, yaw and pitch, and builds the view from them. startFrom works the angles out
 * of an existing view, so flying begins in the direction that view was facing.
 */
#include "frontend/EditorCamera.h"

#include <algorithm>
#include <cmath>

namespace frontend {

void EditorCamera::startFrom(const CameraView& v) {
    position_ = v.position;
    V3 f = normalize(v.forward);
    pitch_ = std::asin(std::clamp(f.y, -1.0f, 1.0f));
    yaw_ = std::atan2(f.x, -f.z);
    active_ = true;
}

void EditorCamera::look(float dx, float dy) {
    yaw_ += dx * 0.005f;
    // Stopping at 1.5 radians, just short of straight up (about 1.571), keeps the forward
    // direction off the up axis, where the cross product in fly() would vanish.
    pitch_ = std::clamp(pitch_ - dy * 0.005f, -1.5f, 1.5f);
}

void EditorCamera::fly(float right, float up, float forward) {
    V3 f{std::sin(yaw_) * std::cos(pitch_), std::sin(pitch_), -std::cos(yaw_) * std::cos(pitch_)};
    V3 r = normalize(cross(f, {0, 1, 0}));
    position_ = position_ + r * right + V3{0, 1, 0} * up + f * forward;
}

CameraView EditorCamera::view(const CameraView& base) const {
    CameraView v = base;
    v.position = position_;
    v.forward = {std::sin(yaw_) * std::cos(pitch_), std::sin(pitch_), -std::cos(yaw_) * std::cos(pitch_)};
    v.up = {0, 1, 0};
    return v;
}

}  // namespace frontend
