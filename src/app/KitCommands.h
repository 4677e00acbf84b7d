#pragma once
// The automation commands that play the first-person kit as a person would: turn the view to an
// object (`look`), the mouse buttons (`mouse`), and checks on what the scene holds
// (`expect count`, `expect alive`, `expect near`).

#include "app/ScriptRunner.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace forgeon::app {

class KitCommands {
public:
    static void install(ScriptRunner& runner, engine::Runtime& runtime);

    // Whether the object counts as living: one with a character-damage component (or the player)
    // while its hit points are above 0; any other object always.
    static bool isLiving(const engine::GameObject& object);
    // The point `look` turns to: the middle of the object's collider, else its position.
    static engine::Vec3 centreOf(const engine::GameObject& object);
};

}  // namespace forgeon::app
