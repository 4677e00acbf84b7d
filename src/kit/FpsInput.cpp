#include "kit/FpsInput.h"
#include "engine/core/ClassWideState.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "kit/TouchPad.h"

namespace kit {

// Each holder registers its own reset (engine::resetClassWideState).
engine::ClassWide<bool> FpsInput::canFire{false};

using engine::Key;

FpsInputState FpsInput::sample(const engine::Input& in, const TouchPad* movePad, const TouchPad* lookPad,
                               float dt) {
    FpsInputState s;
    auto axis = [&](Key plus, Key minus) {
        return (in.getKey(plus) ? 1.0f : 0.0f) - (in.getKey(minus) ? 1.0f : 0.0f);
    };
    s.move = {axis(Key::D, Key::A), axis(Key::W, Key::S)};
    if (movePad && movePad->isHeld()) s.move += movePad->value();
    s.move = {std::clamp(s.move.x, -1.0f, 1.0f), std::clamp(s.move.y, -1.0f, 1.0f)};

    // Mouse look: the pointer's travel since the last frame, plus any look axis a device sets.
    // A device that reports travel (the window) is read directly; otherwise (scripts) the
    // place is compared with the last frame's.
    engine::Vec2 pointer = in.pointerPosition();
    engine::Vec2 d;
    if (in.reportsPointerDelta())
        d = in.pointerDelta();
    else if (havePointer_)
        d = pointer - lastPointer_;
    // Window pointer coordinates grow downwards: moving up looks up.
    s.look += engine::Vec2{d.x, -d.y} * mouseDegreesPerPixel;
    lastPointer_ = pointer;
    havePointer_ = true;
    s.look += engine::Vec2{in.getAxis("Mouse X"), in.getAxis("Mouse Y")};
    if (lookPad && lookPad->isHeld()) s.look += lookPad->value() * (padDegreesPerSecond * dt);

    s.fire = in.getPointerButton(0) || canFire;
    s.firePressed = s.fire && !lastFire_;
    lastFire_ = s.fire;
    s.take = in.getKeyDown(Key::E) || in.getButtonDown(kGetWeaponButton);
    s.reload = in.getKeyDown(Key::R);
    s.throwGrenade = in.getKeyDown(Key::G);
    s.jump = in.getKeyDown(Key::Space);
    s.run = in.getKey(Key::LeftShift) || in.getKey(Key::RightShift);
    s.pause = in.getKeyDown(Key::Escape);
    return s;
}

}  // namespace kit
