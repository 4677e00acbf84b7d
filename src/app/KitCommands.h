#pragma once
// The automation commands that play the first-person kit as a person would: turn the view to an
// object (`look`), the mouse buttons (`mouse`), checks on what the scene holds (`expect count`,
// `expect alive`, `expect near`), and a report of where an object lies from the player's view
// (`bearing`, for a driver outside the program that aims with the touch pads).

#include <iosfwd>

#include "app/ScriptRunner.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace forgeon::app {

class KitCommands {
public:
    static void install(ScriptRunner& runner, engine::Runtime& runtime, std::ostream& out);

    // Whether the object counts as living: one with a character-damage component (or the player)
    // while its hit points are above 0; any other object always.
    static bool isLiving(const engine::GameObject& object);
    // The point `look` turns to: the middle of the object's collider, else its position.
    static engine::Vec3 centreOf(const engine::GameObject& object);
};

}  // namespace forgeon::app
