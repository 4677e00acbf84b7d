#pragma once
// Small helpers that author interface controls for the environment scenes: every control gets its
// name, its rectangle in the 1280x720 reference resolution (top-left origin) and its wiring.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

class ModalPanelController;

#include <memory>

namespace engine {
class GameObject;
class Toggle;
class InputField;
class RawImage;
class Image;
}

namespace forgeon::scenes::envui {

// A rectangle measured from the parent's top-left corner, in reference pixels.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

inline constexpr engine::Color kPanelColor{0.10f, 0.12f, 0.16f, 0.92f};
inline constexpr engine::Color kOverlayColor{0.16f, 0.18f, 0.24f, 0.98f};
inline constexpr engine::Color kTextColor{0.95f, 0.95f, 0.95f, 1.0f};
inline constexpr engine::Color kButtonColor{0.25f, 0.42f, 0.70f, 1.0f};

// A screen-space canvas at the scene's root.
engine::GameObject& canvas(std::string name, int sortOrder = 0);
// A plain rectangle with a background picture colour.
engine::GameObject& panel(engine::GameObject& parent, std::string name, Box box,
                          engine::Color background = kPanelColor);
// A container without background (lists fill it).
engine::GameObject& container(engine::GameObject& parent, std::string name, Box box);
engine::GameObject& label(engine::GameObject& parent, std::string name, std::string_view text, Box box,
                          float fontSize = 18, engine::Color color = kTextColor);
engine::GameObject& image(engine::GameObject& parent, std::string name, Box box, engine::Color color);
engine::GameObject& rawImage(engine::GameObject& parent, std::string name, Box box);
// A button with a caption label child "Text" and a message router to `target`'s `operation`.
engine::GameObject& button(engine::GameObject& parent, std::string name, std::string_view caption, Box box,
                           engine::GameObject* target, std::string operation = "ButtonsClickManagement");
// A switch with a caption label child "Label"; its change event calls each of `operations` on
// `target` with the switch object.
engine::GameObject& toggle(engine::GameObject& parent, std::string name, std::string_view caption, Box box,
                           bool on, engine::GameObject* target, std::vector<std::string> operations);
engine::GameObject& dropdown(engine::GameObject& parent, std::string name, const std::vector<std::string>& options,
                             Box box);
// A text field whose end of edit calls `operation` on `target` with the field object.
engine::GameObject& inputField(engine::GameObject& parent, std::string name, Box box, engine::GameObject* target,
                               std::string operation, bool multiLine = false);
// A scrolling list: the viewport object and its content container named `contentName`.
engine::GameObject& scrollList(engine::GameObject& parent, std::string name, Box box, std::string contentName);

// Joins switches so that turning one on turns the others off.
void groupToggles(const std::vector<engine::GameObject*>& toggles, bool allowAllOff);

// A new object at the scene root.
engine::GameObject& rootObject(std::string name);
// Gives an object its rectangle.
void setBox(engine::GameObject& object, Box box);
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
engine::Handle<ModalPanelController> addModalPanel(engine::GameObject& receiver);
void registerTemplate(std::string name, void (*build)(engine::GameObject&));

}  // namespace forgeon::scenes::envui
