#pragma once
// The environment scenes' looks for the scene interface kit, and the controls only they use.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "scenes/SceneUiKit.h"

namespace forgeon::ui {
class ModalPanelController;
}

namespace engine {
class Toggle;
class InputField;
class RawImage;
class Image;
}

namespace forgeon::scenes::envui {

using uikit::Box;
using uikit::container;
using uikit::rawImage;
using uikit::setBox;
using uikit::modal;
using uikit::Backdrop;

// Opaque: text over a see-through panel mixes with what lies below.
inline constexpr engine::Color kPanelColor{0.10f, 0.12f, 0.16f, 1.0f};
inline constexpr engine::Color kOverlayColor{0.16f, 0.18f, 0.24f, 1.0f};
inline constexpr engine::Color kTextColor = uikit::kTextColor;
inline constexpr engine::Color kButtonColor{0.25f, 0.42f, 0.70f, 1.0f};

// A screen-space canvas at the scene's root.
engine::GameObject& canvas(std::string name, int sortOrder = 0);
// A plain rectangle with a background picture colour.
inline engine::GameObject& panel(engine::GameObject& parent, std::string name, Box box,
                                 engine::Color background = kPanelColor) {
    return uikit::panel(parent, std::move(name), box, background);
}
inline engine::GameObject& label(engine::GameObject& parent, std::string name, std::string_view text, Box box,
                                 float fontSize = 18, engine::Color color = kTextColor) {
    return uikit::label(parent, std::move(name), text, box, static_cast<int>(fontSize), color);
}
inline engine::GameObject& image(engine::GameObject& parent, std::string name, Box box, engine::Color color) {
    return uikit::image(parent, std::move(name), box, color, uikit::Aspect::Stretch);
}
inline engine::GameObject& button(engine::GameObject& parent, std::string name, std::string_view caption, Box box,
                                  engine::GameObject* target, std::string operation = "ButtonsClickManagement") {
    return uikit::button(parent, std::move(name), caption, box, target, std::move(operation), kButtonColor);
}
// A switch whose change event calls each of `operations` on `target` with the switch object.
inline engine::GameObject& toggle(engine::GameObject& parent, std::string name, std::string_view caption, Box box,
                                  bool on, engine::GameObject* target, std::vector<std::string> operations) {
    return uikit::toggle(parent, std::move(name), caption, box, {.markSize = 24, .captionHeight = 32}, on, target,
                         std::move(operations));
}
inline engine::GameObject& dropdown(engine::GameObject& parent, std::string name,
                                    const std::vector<std::string>& options, Box box) {
    return uikit::dropdown(parent, std::move(name), options, box, {{0.92f, 0.92f, 0.95f, 1}, 10}, nullptr, {});
}
// The same, each change calling `operation` on `target` with the drop-down.
inline engine::GameObject& dropdown(engine::GameObject& parent, std::string name,
                                    const std::vector<std::string>& options, Box box, engine::GameObject* target,
                                    std::string operation) {
    return uikit::dropdown(parent, std::move(name), options, box, {{0.92f, 0.92f, 0.95f, 1}, 10}, target,
                           std::move(operation));
}
// A text field whose end of edit calls `operation` on `target` with the field object.
inline engine::GameObject& inputField(engine::GameObject& parent, std::string name, Box box,
                                      engine::GameObject* target, std::string operation, bool multiLine = false) {
    const uikit::FieldLook look{{0.96f, 0.96f, 0.96f, 1}, "Type here", uikit::FieldLabels::TextBelowPlaceholder,
                                multiLine};
    return uikit::inputField(parent, std::move(name), box, look, target, std::move(operation));
}
// A scrolling list: the view object (its content `contentName` sits in its child "Viewport").
inline engine::GameObject& scrollList(engine::GameObject& parent, std::string name, Box box,
                                      std::string contentName) {
    const uikit::ListLook look{4, 0, uikit::Viewport::OwnChild};
    return uikit::scrollList(parent, std::move(name), box, std::move(contentName), look).view;
}

// Joins switches so that turning one on turns the others off.
void groupToggles(const std::vector<engine::GameObject*>& toggles, bool allowAllOff);

// A new object at the scene root.
engine::GameObject& rootObject(std::string name);
// Makes a button's router find the game controller by its tag when it starts (list items).
void autoFindController(engine::GameObject& object);
// The colour control (sliders, preview, HTML text field named `fieldName`); reports every change
// to `receiver`. Returns the text field.
engine::GameObject& colorPicker(engine::GameObject& parent, std::string name, Box box, std::string fieldName,
                                engine::GameObject* receiver);
engine::Toggle* toggleComponent(engine::GameObject& object);
engine::InputField* inputFieldOf(engine::GameObject& object);
engine::RawImage* rawImageOf(engine::GameObject& object);
void showPicture(engine::GameObject& object, std::shared_ptr<engine::Image> picture);
// The scene's modal panel (from its template) answering to `receiver`.
engine::Handle<forgeon::ui::ModalPanelController> addModalPanel(engine::GameObject& receiver);
void registerTemplate(std::string name, void (*build)(engine::GameObject&));

}  // namespace forgeon::scenes::envui
