#pragma once
// What the script commands do to interface controls and read back from them. Acting goes
// through the engine's pointer path, the same one the window's mouse takes.

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace forgeon::app {

// The outcome of acting on a control: empty when it worked, else what was found instead.
using ControlOutcome = std::optional<std::string>;

class ScriptControls {
public:
    // Pointer down, up and click on the object, as a person presses it.
    static ControlOutcome press(engine::GameObject& object);
    static ControlOutcome pointerDown(engine::GameObject& object);
    static ControlOutcome pointerUp(engine::GameObject& object);
    // Clicks the switch when its state differs from `on`; fails when it has no switch or stays as it was.
    static ControlOutcome toggle(engine::GameObject& object, bool on);
    // Chooses a drop-down option.
    static ControlOutcome select(engine::GameObject& object, int index);
    // Replaces a text field's text and ends the edit.
    static ControlOutcome type(engine::GameObject& object, const std::string& text);
    // Clicks into a text field and types TEXT one character at a time, as a keyboard's text
    // events arrive, at the caret; the field keeps the keyboard afterwards.
    static ControlOutcome typeKeys(engine::GameObject& object, const std::string& text);

    // The text a label or text field on the object shows (for a button, switch or drop-down, its
    // caption label's); nothing when it has none.
    static std::optional<std::string> shownText(const engine::GameObject& object);
    // Whether a switch on the object is on; nothing without a switch.
    static std::optional<bool> isOn(const engine::GameObject& object);
    // Whether a control on the object is usable; nothing without a control.
    static std::optional<bool> usable(const engine::GameObject& object);
    // The colour of an image or label on the object; nothing without either.
    static std::optional<engine::Color> color(const engine::GameObject& object);
    // The state of every control on the object for dumps (" text=\"Ok\" usable=yes"), or empty.
    static std::string describe(const engine::GameObject& object);
};

}  // namespace forgeon::app
