#pragma once
// Helpers for building interfaces in C++ scene builders:
//
//   GameObject& canvas = ui::canvas(scene.runtime(), "CanvasCreateEditGameLevel");
//   GameObject& panel = ui::panel(canvas, "PanelSetEnemy", ui::Place::center(0, 0, 600, 400));
//   Button& save = ui::button(panel, "ButtonSaveScene", ui::Place::topLeft(20, 20, 160, 40), "Save");
//   Toggle& fog = ui::toggle(panel, "ToggleWantFog", ui::Place::topLeft(20, 70, 160, 30), "Fog");
//   Dropdown& hunt = ui::dropdown(panel, "DropdownHuntAtMeter", place, {"10", "20", "30"});
//   InputField& name = ui::inputField(panel, "InputFieldGameName", place, "", "Game name");
//
// Every control gets a RectTransform placed by `Place`, and the children a person expects to find
// by name: buttons and switches a "Text"/"Label" caption, drop-downs a "Label", text fields a
// "Placeholder" and a "Text", scroll views "Viewport/Content" (with a vertical layout).

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"

namespace engine {
class Runtime;
}

namespace engine::ui {

// Where a rectangle sits in its parent.
struct Place {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    Vec2 size{160, 30};

    // Centre offset (x right, y up) from the parent's centre.
    static Place center(float x, float y, float width, float height);
    // Measured from the parent's top-left corner, x right and y DOWN (as one reads a layout sketch).
    static Place topLeft(float left, float top, float width, float height);
    // The whole parent, less a margin on each side.
    static Place fill(float margin = 0);
    // A band across the parent's top (or bottom) of the given height.
    static Place topBand(float height, float margin = 0);
    static Place bottomBand(float height, float margin = 0);
    // Size only: for children of a layout group, which places them.
    static Place sized(float width, float height);
    void applyTo(RectTransform& rt) const;
};

// A root canvas (covers the 1280x720 reference screen).
GameObject& canvas(Runtime& runtime, std::string name, int sortOrder = 0);
// A child canvas object below `parent`.
GameObject& canvas(GameObject& parent, std::string name, int sortOrder = 0);
// A plain rectangle, optionally with a background colour (alpha 0 = no background graphic).
GameObject& panel(GameObject& parent, std::string name, const Place& place, Color background = Color::clear());
// A rectangle with a picture (and/or colour).
UiImage& image(GameObject& parent, std::string name, const Place& place, std::shared_ptr<Image> picture = nullptr,
               Color color = Color::white());
RawImage& rawImage(GameObject& parent, std::string name, const Place& place, std::shared_ptr<Image> texture = nullptr);
Label& label(GameObject& parent, std::string name, const Place& place, std::string text, int fontSize = 14,
             TextAlign align = TextAlign::MiddleLeft);
// How a composite control looks. The defaults are the plain look of tools and tests; each scene
// kit passes its own.
struct ButtonLook {
    Color background{0.9f, 0.9f, 0.9f, 1};
    int fontSize = 14;
    Color textColor = Color::black();
    float captionMargin = 4;  // around the caption "Text"
};
struct ToggleLook {
    Color background = Color::clear();  // behind the whole switch (none when clear)
    float markSize = 24;                // the check box's side, at most the switch's height
    float markLeft = 0;                 // from the switch's left edge
    Color markBackground = Color::white();
    float checkInset = 4;  // between the box and its check mark
    Color checkColor{0.1f, 0.5f, 0.1f, 1};
    float captionGap = 6;  // between the box and the caption
    // The caption's height from the switch's top; infinity spans the whole height.
    float captionHeight = std::numeric_limits<float>::infinity();
    int fontSize = 14;
    Color textColor = Color::black();
    bool captionWhenEmpty = true;  // false: no "Label" child for an empty caption
};
struct DropdownLook {
    Color background = Color::white();
    float captionInsetX = 4, captionInsetY = 4;
    int fontSize = 14;
    Color textColor = Color::black();
};
// Which of a text field's two labels is drawn over the other.
enum class FieldLabels { PlaceholderBelowText, TextBelowPlaceholder };
struct FieldLook {
    Color background = Color::white();
    float insetX = 4, insetY = 4;
    int fontSize = 14;
    Color textColor = Color::black();
    Color placeholderColor{0.5f, 0.5f, 0.5f, 1};
    FieldLabels order = FieldLabels::PlaceholderBelowText;
    bool multiLine = false;  // wraps, starts at the top left, Return adds a line
};
struct ScrollLook {
    Color background{1, 1, 1, 0.2f};
    bool ownViewport = true;       // a child "Viewport" clips the content; else the view itself does
    std::string contentName = "Content";
    float contentHeight = 0;       // before its layout fits it to the rows
    float rowSpacing = 4;
    Padding padding;
    // Cells of this size laid out row by row (a GridLayoutGroup) instead of one row per child.
    std::optional<Vec2> gridCell;
    Vec2 gridSpacing{0, 0};
};

// With a child "Text" label holding the caption.
Button& button(GameObject& parent, std::string name, const Place& place, std::string caption = {},
               const ButtonLook& look = {});
// With a child "Background" image, its child "Checkmark" (the switch's graphic) and a child "Label".
Toggle& toggle(GameObject& parent, std::string name, const Place& place, std::string caption = {}, bool on = false,
               ToggleGroup* group = nullptr, const ToggleLook& look = {});
// With a child "Label" showing the chosen option.
Dropdown& dropdown(GameObject& parent, std::string name, const Place& place, const std::vector<std::string>& options = {},
                   int value = 0, const DropdownLook& look = {});
// With children "Placeholder" and "Text".
InputField& inputField(GameObject& parent, std::string name, const Place& place, std::string text = {},
                       std::string placeholder = {}, const FieldLook& look = {});
Slider& slider(GameObject& parent, std::string name, const Place& place, float min = 0, float max = 1, float value = 0);
// With "Viewport/Content" (or the look's content name, and no viewport when the look says so); the
// content has a VerticalLayoutGroup that fits its rows (a GridLayoutGroup of the look's cells).
ScrollRect& scrollView(GameObject& parent, std::string name, const Place& place, float rowSpacing = 4);
ScrollRect& scrollView(GameObject& parent, std::string name, const Place& place, const ScrollLook& look);
// The content object of a scroll view made by scrollView().
GameObject& contentOf(ScrollRect& view);
ColorPicker& colorPicker(GameObject& parent, std::string name, const Place& place, Color initial = Color::white());

}  // namespace engine::ui
