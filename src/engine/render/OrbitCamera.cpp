/*
 * Turns pointer, wheel and key input into an orbit pose, then writes that pose to the object's
 * transform. The move methods change only the stored target, angles and distance, and nothing
 * shows until place() converts them. Each lateUpdate() applies the automatic turn, then steering,
 * then place(), so the transform reflects the same frame's input.
 */
#include "engine/render/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ReferenceScreen.h"
#include "engine/world/WorldPick.h"

namespace engine {

namespace {

constexpr float kDegreesPerPixel = 0.3f;
constexpr float kZoomPerStep = 0.88f;

Quat groundTurn(float yawDegrees) { return Quat::angleAxis(yawDegrees, Vec3::up()); }

}  // namespace

void OrbitCamera::orbit(float dx, float dy) {
    // fmod keeps the sign, so yaw stays between -360 and 360: 359 plus 10 pixels gives 362, stored
    // as 2.
    yawDegrees = std::fmod(yawDegrees + dx * kDegreesPerPixel, 360.0f);
    pitchDegrees = std::clamp(pitchDegrees + dy * kDegreesPerPixel, minPitchDegrees, maxPitchDegrees);
}

void OrbitCamera::pan(float dx, float dy) {
    // The ground under the pointer follows it: a metre per pixel at about 700 m away.
    const float metresPerPixel = distance * 0.0015f;
    // Dragging right slides the target left. At 40 m a pixel is 0.06 m, so 100 pixels move it 6 m.
    move(-dx * metresPerPixel, dy * metresPerPixel);
}

void OrbitCamera::zoom(float steps) {
    // Steps multiply, so zooming feels even at any distance: from 40 m, one step gives 35.2 m and
    // minus one about 45.5 m.
    distance = std::clamp(distance * std::pow(kZoomPerStep, steps), minDistance, maxDistance);
}

void OrbitCamera::move(float right, float forward) {
    const Quat turn = groundTurn(yawDegrees);
    target += turn * Vec3::right() * right + turn * Vec3::forward() * forward;
}

void OrbitCamera::place() {
    // Pitch applies first, then yaw about the world's up axis; the reverse order would roll the
    // horizon.
    const Quat rotation = groundTurn(yawDegrees) * Quat::angleAxis(pitchDegrees, Vec3::right());
    transform().rotation = rotation;
    transform().position = target - rotation * Vec3::forward() * distance;
}

void OrbitCamera::lateUpdate() {
    if (autoOrbitDegreesPerSecond != 0.0f)
        yawDegrees = std::fmod(yawDegrees + autoOrbitDegreesPerSecond * Time::unscaledDeltaTime(), 360.0f);
    if (personControls) steer();
    place();
}

void OrbitCamera::steer() {
    Runtime& rt = runtime();
    // Only the camera being looked through answers the person.
    const Camera* own = gameObject().getComponent<Camera>();
    if (!own || viewingCamera(rt) != own) return;
    const Input& in = rt.input();
    const Platform& screen = rt.platform();
    const Vec2 pointer = in.pointerPosition();
    const Vec2 reference = ReferenceScreen::fit(static_cast<float>(std::max(1, screen.screenWidth())),
                                                static_cast<float>(std::max(1, screen.screenHeight())))
                               .toReference(pointer);
    const bool overControl = hitTest(rt, reference) != nullptr;

    // Decided only at a press, so a drag begun over the world continues across panels.
    if (in.getPointerButtonDown(1) || in.getPointerButtonDown(2)) dragging_ = !overControl;
    if (!in.getPointerButton(1) && !in.getPointerButton(2)) dragging_ = false;
    Vec2 travel = in.pointerDelta();
    // The y difference is reversed to make downward travel positive, as pan() and orbit() expect.
    // Without hadPointer_ the first frame would jump.
    if (!in.reportsPointerDelta() && hadPointer_) travel = {pointer.x - lastPointer_.x, lastPointer_.y - pointer.y};
    lastPointer_ = pointer;
    hadPointer_ = true;
    const bool shift = in.getKey(Key::LeftShift) || in.getKey(Key::RightShift);
    if (dragging_) {
        if (in.getPointerButton(2) || (in.getPointerButton(1) && shift))
            pan(travel.x, travel.y);
        else if (in.getPointerButton(1))
            orbit(travel.x, travel.y);
    }
    if (in.wheel() != 0.0f && !overControl) zoom(in.wheel());

    const float speed = std::max(6.0f, distance * 0.5f) * (shift ? 3.0f : 1.0f) * Time::unscaledDeltaTime();
    // A letter held with Control is a shortcut (Ctrl+S saves), never a step of the camera.
    auto walks = [&](Key key) { return in.getKey(key) && !in.controlHeld() && !in.modifiersAtPress(key).control; };
    // Subtracting bools gives -1, 0 or 1, so opposite keys cancel.
    const float right = static_cast<float>(walks(Key::D) - walks(Key::A));
    const float forward = static_cast<float>(walks(Key::W) - walks(Key::S));
    if (right != 0.0f || forward != 0.0f) move(right * speed, forward * speed);
}

}  // namespace engine
