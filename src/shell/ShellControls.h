#pragma once
// Small accessors the menu controllers use on the interface controls of an object, so each
// controller reads like the screen it drives. A missing object or control is a no-op (reads give
// empty values): scenes may lack optional controls.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace ShellControls {

// Text of a label or text field on the object.
std::string text(const engine::GameObject* object);
// Sets the text of a label or text field (a text field's end-of-edit event does not fire).
void setText(engine::GameObject* object, std::string_view value);
// Colour of the object's label or image.
void setColor(engine::GameObject* object, engine::Color colour);
// Usable flag of the object's button, switch, drop-down or text field.
void setUsable(engine::GameObject* object, bool usable);
bool usable(const engine::GameObject* object);
// The picture of the object's image or raw image, by resource name (empty: no picture).
void setPicture(engine::GameObject* object, const std::string& pictureName);
// Switch state; false without a switch.
bool isOn(const engine::GameObject* object);
// Drop-down index; 0 without a drop-down.
int dropdownValue(const engine::GameObject* object);
// Whether setting a value by code runs the control's change listeners.
enum class Notify { Listeners, Quietly };
void setDropdownValue(engine::GameObject* object, int value, Notify notify = Notify::Listeners);

void show(const engine::ObjectHandle& object, bool shown);
bool shown(const engine::ObjectHandle& object);

}  // namespace ShellControls
