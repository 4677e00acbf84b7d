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

#include <memory>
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
// With a child "Text" label holding the caption.
Button& button(GameObject& parent, std::string name, const Place& place, std::string caption = {});
// With a child "Background" image, its child "Checkmark" (the switch's graphic) and a child "Label".
Toggle& toggle(GameObject& parent, std::string name, const Place& place, std::string caption = {}, bool on = false,
               ToggleGroup* group = nullptr);
// With a child "Label" showing the chosen option.
Dropdown& dropdown(GameObject& parent, std::string name, const Place& place, const std::vector<std::string>& options = {},
                   int value = 0);
// With children "Placeholder" and "Text".
InputField& inputField(GameObject& parent, std::string name, const Place& place, std::string text = {},
                       std::string placeholder = {});
Slider& slider(GameObject& parent, std::string name, const Place& place, float min = 0, float max = 1, float value = 0);
// With "Viewport/Content"; the content has a VerticalLayoutGroup that fits its rows.
ScrollRect& scrollView(GameObject& parent, std::string name, const Place& place, float rowSpacing = 4);
// The content object of a scroll view made by scrollView().
GameObject& contentOf(ScrollRect& view);
ColorPicker& colorPicker(GameObject& parent, std::string name, const Place& place, Color initial = Color::white());

}  // namespace engine::ui
