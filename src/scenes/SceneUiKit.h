#pragma once
// Authors interface controls for every scene: each control gets its name, its rectangle in the
// 1280x720 reference resolution (measured from the parent's top-left corner) and its wiring.
// Looks are explicit parameters here; the menu and environment kits supply their own defaults.

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiBuilder.h"

namespace engine {
class GameObject;
}

namespace forgeon::scenes {

// A rectangle from the parent's top-left corner, in reference pixels. It lives outside the kits so that
// argument-dependent lookup never sets a kit's own defaults against the shared operations.
struct UiBox {
    float x = 0, y = 0, w = 0, h = 0;
};

}  // namespace forgeon::scenes

namespace forgeon::scenes::uikit {

using Box = UiBox;

inline constexpr engine::Color kTextColor{0.95f, 0.95f, 0.95f, 1.0f};

void setBox(engine::GameObject& object, Box box);
// Stretches the object over its parent.
void fill(engine::GameObject& object);
// Makes `object` a screen-space canvas covering its parent.
engine::GameObject& canvas(engine::GameObject& object, int sortOrder);
engine::GameObject& panel(engine::GameObject& parent, std::string name, Box box, engine::Color background);
// A container without background (lists fill it).
engine::GameObject& container(engine::GameObject& parent, std::string name, Box box);
engine::GameObject& label(engine::GameObject& parent, std::string name, std::string_view text, Box box,
                          int fontSize, engine::Color colour);

enum class Aspect { Stretch, Preserve };
engine::GameObject& image(engine::GameObject& parent, std::string name, Box box, engine::Color colour, Aspect aspect);
engine::GameObject& rawImage(engine::GameObject& parent, std::string name, Box box);

// The interface's click, heard the same everywhere (every button below plays it when pressed).
void playClickSound();

// A button with a caption label "Text" and a router calling `operation` on `target` with the button.
// An empty operation gives a button without router.
engine::GameObject& button(engine::GameObject& parent, std::string name, std::string_view caption, Box box,
                           engine::GameObject* target, std::string operation, engine::Color background);

struct ToggleLook {
    float markSize;  // the check box's side, at most the switch's height
    float captionHeight = std::numeric_limits<float>::infinity();  // at most the switch's height
};
// A switch with a check mark and a caption "Label" (none when empty); each change calls each of
// `operations` on `target` with the switch.
engine::GameObject& toggle(engine::GameObject& parent, std::string name, std::string_view caption, Box box,
                           ToggleLook look, bool on, engine::GameObject* target, std::vector<std::string> operations);

struct DropdownLook {
    engine::Color background;
    float captionInset;  // the caption's margin on either side
};
// A drop-down with a caption label "Label"; each change calls `operation` on `target` with the drop-down
// (none when the operation is empty).
engine::GameObject& dropdown(engine::GameObject& parent, std::string name, const std::vector<std::string>& options,
                             Box box, DropdownLook look, engine::GameObject* target, std::string operation);

// Which of the field's two labels is drawn over the other.
using FieldLabels = engine::ui::FieldLabels;
struct FieldLook {
    engine::Color background;
    std::string_view placeholder;
    FieldLabels order;
    bool multiLine = false;
};
// A text field with labels "Text" and "Placeholder"; its end of edit calls `operation` on `target`
// with the field (none when the operation is empty).
engine::GameObject& inputField(engine::GameObject& parent, std::string name, Box box, const FieldLook& look,
                               engine::GameObject* target, std::string operation);

// Makes `panel` hold the interface while it is open (engine::ModalLayer): with a blocking backdrop
// nothing below it can be pressed, and Escape presses `close` (none: Escape is held while it is open).
enum class Backdrop { Blocking, None };
void modal(engine::GameObject& panel, engine::GameObject* close, Backdrop backdrop = Backdrop::Blocking);

enum class Viewport { Self, OwnChild };
struct ListLook {
    float spacing;
    float contentHeight;  // the content's height before its layout fits it
    Viewport viewport;
};
struct ScrollList {
    engine::GameObject& view;
    engine::GameObject& content;
};
// A vertical scroll view whose content container is named `contentName`.
ScrollList scrollList(engine::GameObject& parent, std::string name, Box box, std::string contentName, ListLook look);

}  // namespace forgeon::scenes::uikit
