#pragma once
// Null-tolerant accessors for the interface controls on an object, the one set every controller
// uses so it reads like the screen it drives. A missing object or control is a no-op, and reads
// give empty values: scenes may lack optional controls.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Image;
class Toggle;
}  // namespace engine

namespace engine::controls {

// Text of a text field or label on the object.
std::string text(const GameObject* object);
// Sets the text of a text field or label (a text field's end-of-edit event does not fire).
void setText(GameObject* object, std::string_view value);
// Colour of the object's image, else its label, else any other graphic.
void setColor(GameObject* object, Color colour);
// The picture of the object's raw image or image (none clears it).
void setPicture(GameObject* object, std::shared_ptr<Image> picture);
// The same by picture resource name (empty: no picture).
void setPictureNamed(GameObject* object, const std::string& pictureName);

Toggle* toggleOf(GameObject* object);
// Switch state; false without a switch.
bool isOn(const GameObject* object);
bool isOn(const Toggle* toggle);
// Sets the switch (its change event fires, as when a person flips it).
void setOn(Toggle* toggle, bool on);

// Usable flag of every button, switch, drop-down or text field on the object.
void setUsable(GameObject* object, bool usable);
bool usable(const GameObject* object);

// Drop-down index; 0 without a drop-down.
int dropdownValue(const GameObject* object);
// Whether setting a value by code runs the control's change listeners.
enum class Notify { Listeners, Quietly };
void setDropdownValue(GameObject* object, int value, Notify notify = Notify::Listeners);

// The object's own active flag.
void show(GameObject* object, bool shown);
bool shown(const GameObject* object);

// First object called `name` at or below `root` (depth first, hidden ones included); nullptr when
// there is none or no root.
GameObject* descendant(GameObject* root, std::string_view name);

}  // namespace engine::controls
