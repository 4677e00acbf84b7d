#pragma once
// What the player asks for in one frame, gathered from the keyboard and mouse (W A S D, mouse
// look, left button fires, E takes, R reloads, G throws a grenade, Space jumps, Shift runs,
// Escape pauses) and, where the platform has touch, from the touch pads "MoveTouchpad" and
// "TurnAndLookTouchpad" and the buttons "Shoot" and "ButtonGetWeapon".
//
// `canFire` is the on-screen fire switch: whoever owns the fire toggle flips it, and while it is
// on the player fires as if the button were held.

#include "engine/core/ClassWideState.h"
#include "engine/core/Math.h"

namespace engine {
class Input;
}

namespace kit {

class TouchPad;

// Virtual buttons the touch controls press (engine Input::queueButton).
inline constexpr const char* kFireButton = "Fire";
inline constexpr const char* kGetWeaponButton = "GetWeapon";

struct FpsInputState {
    engine::Vec2 move;    // x strafe right, y forward; each in -1..1
    engine::Vec2 look;    // degrees this frame: x yaw right, y pitch up
    bool fire = false;    // held
    bool firePressed = false;  // went down this frame
    bool take = false;    // the get-weapon control, this frame
    bool reload = false;
    bool throwGrenade = false;
    bool jump = false;
    bool run = false;
    bool pause = false;   // Escape, this frame
};

class FpsInput {
public:
    // The on-screen fire switch; starts off.
    static engine::ClassWide<bool> canFire;
    // Resets the class-wide values (tests).
    static void resetForTests() { canFire = false; }

    // Degrees of turn per pixel of pointer travel, and per unit of touch-pad travel per second.
    float mouseDegreesPerPixel = 0.15f;
    float padDegreesPerSecond = 120.0f;

    // Reads one frame. The pads may be null (no touch controls).
    FpsInputState sample(const engine::Input& input, const TouchPad* movePad, const TouchPad* lookPad,
                         float deltaSeconds);

    // Forget the last pointer place, so the next frame does not turn by a jump (after a pause,
    // a teleport, or when the pointer is locked again).
    void resetPointer() { havePointer_ = false; }

private:
    engine::Vec2 lastPointer_;
    bool havePointer_ = false;
    bool lastFire_ = false;
};

}  // namespace kit
