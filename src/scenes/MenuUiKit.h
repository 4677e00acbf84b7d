#pragma once
// Helpers that author the menu screens' controls: each control gets its name, its rectangle in
// the 1280x720 reference resolution (measured from the parent's top-left corner) and its router.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace forgeon::scenes::menuui {

// A rectangle from the parent's top-left corner, in reference pixels.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

inline constexpr engine::Color kPanelColor{0.09f, 0.11f, 0.15f, 1.0f};
inline constexpr engine::Color kTextColor{0.95f, 0.95f, 0.95f, 1.0f};
inline constexpr engine::Color kButtonColor{0.22f, 0.40f, 0.68f, 1.0f};

void setBox(engine::GameObject& object, Box box);
// Stretches the object over its parent.
void fill(engine::GameObject& object);
engine::GameObject& canvas(engine::GameObject& object, int sortOrder = 0);
engine::GameObject& panel(engine::GameObject& parent, std::string name, Box box, engine::Color background = kPanelColor);
engine::GameObject& container(engine::GameObject& parent, std::string name, Box box);
engine::GameObject& label(engine::GameObject& parent, std::string name, std::string_view text, Box box,
                          int fontSize = 18, engine::Color colour = kTextColor);
engine::GameObject& image(engine::GameObject& parent, std::string name, Box box, engine::Color colour = {1, 1, 1, 1});
engine::GameObject& rawImage(engine::GameObject& parent, std::string name, Box box);
// A button with a caption label "Text" and a router calling `operation` on `target` with the button.
// An empty operation gives a button without router.
engine::GameObject& button(engine::GameObject& parent, std::string name, std::string_view caption, Box box,
                           engine::GameObject* target, std::string operation = "ButtonsClickManagement");
// A switch with a check mark and a caption "Label"; each change calls `operation` on `target`
// with the switch (none when the operation is empty).
engine::GameObject& toggle(engine::GameObject& parent, std::string name, std::string_view caption, Box box,
                           engine::GameObject* target = nullptr, std::string operation = {});
// A drop-down with a caption label; each change calls `operation` on `target` with the drop-down.
engine::GameObject& dropdown(engine::GameObject& parent, std::string name, const std::vector<std::string>& options,
                             Box box, engine::GameObject* target = nullptr, std::string operation = {});
engine::GameObject& inputField(engine::GameObject& parent, std::string name, Box box, std::string_view placeholder = {});
// A vertical scroll view; returns its content container named `contentName`.
engine::GameObject& scrollList(engine::GameObject& parent, std::string name, Box box, std::string contentName,
                               float spacing = 6);
// Marks a label for translation when its scene starts and when the language changes.
void translated(engine::GameObject& labelObject);
// Names a button's caption "Text<button name>" ("TextButtonLogin"), the name the translation table knows it by,
// and marks it for translation. Returns the button.
engine::GameObject& translatedCaption(engine::GameObject& buttonObject);

}  // namespace forgeon::scenes::menuui
