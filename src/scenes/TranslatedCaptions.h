#pragma once
// Marks fixed captions for translation (shell::TranslateUI), under the names the catalogue's
// translation table knows them by.

namespace engine {
class GameObject;
}

namespace forgeon::scenes {

// A label translated by its own name.
engine::GameObject& translated(engine::GameObject& labelObject);
// A control's caption, renamed after the control so each has a record of its own: a button's "Text"
// becomes "Text<button name>" ("TextButtonLogin"), a switch's "Label" "Label<switch name>", a text
// field's "Placeholder" "Placeholder<field name>" (the field's own text is the person's and stays).
// Returns the control.
engine::GameObject& translatedCaption(engine::GameObject& control);
// A drop-down whose options are translated together (one record, options separated by "|").
engine::GameObject& translatedOptions(engine::GameObject& dropdown);

}  // namespace forgeon::scenes
