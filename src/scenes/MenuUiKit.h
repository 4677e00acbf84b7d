#pragma once
// The menu screens' looks for the scene interface kit, and their translated captions.

#include <string>
#include <string_view>
#include <vector>

#include "scenes/SceneUiKit.h"
#include "scenes/TranslatedCaptions.h"

namespace forgeon::scenes::menuui {

using uikit::Box;
using uikit::container;
using uikit::fill;
using uikit::rawImage;
using uikit::setBox;
using uikit::modal;
using uikit::Backdrop;

inline constexpr engine::Color kPanelColor{0.09f, 0.11f, 0.15f, 1.0f};
inline constexpr engine::Color kTextColor = uikit::kTextColor;
inline constexpr engine::Color kButtonColor{0.22f, 0.40f, 0.68f, 1.0f};

inline engine::GameObject& canvas(engine::GameObject& object, int sortOrder = 0) {
    return uikit::canvas(object, sortOrder);
}
// The default background is opaque; a layer that should let the page show through has to pass its
// own colour with a lower alpha.
inline engine::GameObject& panel(engine::GameObject& parent, std::string name, Box box,
                                 engine::Color background = kPanelColor) {
    return uikit::panel(parent, std::move(name), box, background);
}
inline engine::GameObject& label(engine::GameObject& parent, std::string name, std::string_view text, Box box,
                                 int fontSize = 18, engine::Color colour = kTextColor) {
    return uikit::label(parent, std::move(name), text, box, fontSize, colour);
}
// Pictures keep their proportions on the menus.
inline engine::GameObject& image(engine::GameObject& parent, std::string name, Box box,
                                 engine::Color colour = {1, 1, 1, 1}) {
    return uikit::image(parent, std::move(name), box, colour, uikit::Aspect::Preserve);
}
// An empty operation gives a button without router.
inline engine::GameObject& button(engine::GameObject& parent, std::string name, std::string_view caption, Box box,
                                  engine::GameObject* target, std::string operation = "ButtonsClickManagement") {
    return uikit::button(parent, std::move(name), caption, box, target, std::move(operation), kButtonColor);
}
// A switch, off, whose changes call `operation` on `target` (none when the operation is empty).
inline engine::GameObject& toggle(engine::GameObject& parent, std::string name, std::string_view caption, Box box,
                                  engine::GameObject* target = nullptr, std::string operation = {}) {
    // An empty operation has to give an empty list, not a list holding one empty name.
    std::vector<std::string> operations;
    if (!operation.empty()) operations.push_back(std::move(operation));
    return uikit::toggle(parent, std::move(name), caption, box, {.markSize = 28}, false, target,
                         std::move(operations));
}
// Unlike the toggle, the operation goes on as a single string, empty or not.
inline engine::GameObject& dropdown(engine::GameObject& parent, std::string name,
                                    const std::vector<std::string>& options, Box box,
                                    engine::GameObject* target = nullptr, std::string operation = {}) {
    return uikit::dropdown(parent, std::move(name), options, box, {{0.9f, 0.9f, 0.92f, 1}, 8}, target,
                           std::move(operation));
}
// The field is built without target and operation, so it reports its changes to no object through
// the kit.
inline engine::GameObject& inputField(engine::GameObject& parent, std::string name, Box box,
                                      std::string_view placeholder = {}) {
    const uikit::FieldLook look{{1, 1, 1, 1}, placeholder, uikit::FieldLabels::PlaceholderBelowText};
    return uikit::inputField(parent, std::move(name), box, look, nullptr, {});
}
// A vertical scroll view; returns its content container named `contentName`.
inline engine::GameObject& scrollList(engine::GameObject& parent, std::string name, Box box,
                                      std::string contentName, float spacing = 6) {
    // The list's height goes into the look beside the spacing, and the view acts as its own
    // viewport.
    const uikit::ListLook look{spacing, box.h, uikit::Viewport::Self};
    // The kit returns more than the content, but callers add their rows to the content, so only
    // that is passed on.
    return uikit::scrollList(parent, std::move(name), box, std::move(contentName), look).content;
}

using scenes::translated;
using scenes::translatedCaption;
using scenes::translatedOptions;

// A level's progress mark and its three captions (ui::LevelProgressLook shows the one that holds):
// the mark at `mark`, the captions beside it in `caption`.
void levelProgressBadge(engine::GameObject& parent, Box mark, Box caption, int fontSize = 16);

}  // namespace forgeon::scenes::menuui
