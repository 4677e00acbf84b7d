#pragma once
// The modal panel every scene carries, as a template: the root "ModalPanel" (hidden between
// questions) with the labels "Title" and "Question", the icon "IconImage" and the buttons
// "Button1", "Button2", "Button3" as direct children, each with a caption label "Text". Beside it
// the object "ModalPanelController" holds the controller and the confirmation text.

#include <string_view>

namespace forgeon::ui {
class ModalPanelController;
}

namespace engine {
class GameObject;
class Resources;
}  // namespace engine

namespace forgeon::scenes {

class ModalPanelTemplate {
public:
    static constexpr std::string_view kTemplateName = "ModalPanel";

    // Registers the template (also done by addTo when it is missing).
    static void registerTemplate(engine::Resources& resources);

    // Instantiates the panel on `canvas` and its controller, whose answers go to `receiver`
    // (normally the scene's "GameController"; may be null).
    static forgeon::ui::ModalPanelController& addTo(engine::GameObject& canvas, engine::GameObject* receiver);
};

}  // namespace forgeon::scenes
