/*
 * Builds the message panel as a reusable template and wires one instance of it into a scene.
 * buildPanel runs for each instance: it makes the labels, icon and buttons, stores references to
 * them in the ModalPanel on the root, and leaves the root hidden. addTo registers the template if
 * needed, instantiates it on the canvas, then makes a separate front object whose controller
 * refers to the panel, the confirmation text and the receiver of the answers.
 */
#include "scenes/ModalPanelTemplate.h"

#include "engine/core/Runtime.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/UiBuilder.h"
#include "ui/BringToFront.h"
#include "ui/DisplayManager.h"
#include "ui/ModalPanel.h"
#include "ui/ModalPanelController.h"

using namespace forgeon::ui;

namespace forgeon::scenes {
namespace {

namespace ui = engine::ui;

constexpr engine::Color kBox{0.12f, 0.14f, 0.19f, 1.0f};
constexpr engine::Color kText{0.95f, 0.95f, 0.95f, 1.0f};
constexpr engine::Color kButton{0.25f, 0.42f, 0.70f, 1.0f};

void buildPanel(engine::GameObject& root) {
    ui::Place::center(0, 0, 620, 300).applyTo(root.addComponent<engine::RectTransform>());
    root.addComponent<engine::UiImage>().color = kBox;
    ModalPanel& panel = root.addComponent<ModalPanel>();
    panel.ModalPanelObject = &root;

    engine::Label& title = ui::label(root, "Title", ui::Place::topLeft(20, 14, 580, 36), "", 22,
                                     engine::TextAlign::MiddleCenter);
    title.color = kText;
    title.bold = true;
    panel.Title = &title;
    engine::Label& question = ui::label(root, "Question", ui::Place::topLeft(120, 60, 480, 150), "", 17,
                                        engine::TextAlign::UpperLeft);
    question.color = kText;
    panel.Question = &question;
    panel.IconImage = &ui::image(root, "IconImage", ui::Place::topLeft(20, 70, 80, 80));

    // Pointers to the panel's own handles let one loop both build the buttons and store them.
    engine::Handle<engine::Button>* slots[] = {&panel.Button1, &panel.Button2, &panel.Button3};
    for (int i = 0; i < 3; ++i) {
        // The left edges fall at 40, 230 and 420; with a width of 160 the gaps are 30, and the
        // last button ends at 580, leaving the same margin of 40 on the right of the 620 wide
        // panel.
        engine::Button& b = ui::button(root, "Button" + std::to_string(i + 1),
                                       ui::Place::topLeft(40.0f + 190.0f * static_cast<float>(i), 236, 160, 44));
        if (auto* img = b.gameObject().getComponent<engine::UiImage>()) img->color = kButton;
        // Inactive objects are searched too, so the colour does not depend on the caption being
        // active while the panel is built.
        if (auto* caption = b.gameObject().getComponentInChildren<engine::Label>(engine::IncludeInactive::Yes))
            caption->color = kText;
        *slots[i] = &b;
    }
    // While a question shows nothing else can be pressed; Escape gives the mode's last answer (Cancel,
    // No, or Ok), as its rightmost button does.
    auto& layer = root.addComponent<engine::ModalLayer>();
    // This has to come after the loop, which sets the handles read here.
    layer.closeControls = {panel.Button2->gameObject().handle(), panel.Button3->gameObject().handle()};
    // Drawn above the scene's other panels whenever it shows.
    root.addComponent<BringToFront>();
    root.setActive(false);
}

}  // namespace

void ModalPanelTemplate::registerTemplate(engine::Resources& resources) {
    resources.addTemplate(std::string(kTemplateName), buildPanel);
}

ModalPanelController& ModalPanelTemplate::addTo(engine::GameObject& canvas, engine::GameObject* receiver) {
    engine::Runtime& rt = canvas.runtime();
    // Lives until the function returns, so the panel, the controller and the references between
    // them are all made inside one scope.
    engine::Runtime::BuildScope scope(rt);
    if (!rt.resources().findTemplate(kTemplateName)) registerTemplate(rt.resources());
    engine::GameObject& root = rt.instantiate(kTemplateName, &canvas);

    engine::GameObject& front = canvas.createChild("ModalPanelController");
    DisplayManager& display = front.addComponent<DisplayManager>();
    engine::Label& text = ui::label(front, "DisplayText", ui::Place::bottomBand(40, 10), "", 18,
                                    engine::TextAlign::MiddleCenter);
    text.color = engine::Color(kText.r, kText.g, kText.b, 0.0f);  // shown only by a confirmation
    // The text is transparent most of the time but still covers a band of the canvas; as a raycast
    // target it could take presses meant for what lies below.
    text.raycastTarget = false;
    display.displayText = &text;
    ModalPanelController& controller = front.addComponent<ModalPanelController>();
    controller.objectToSendMessages = receiver;
    // buildPanel puts the ModalPanel on the root itself, so no search through the children is
    // needed.
    controller.ModalPanel = root.getComponent<ModalPanel>();
    controller.DisplayManager = &display;
    // The icons callers pass with their questions; a picture that is missing leaves its icon hidden.
    const engine::Resources& pictures = rt.resources();
    controller.ErrorIcon = pictures.picture("notice_error");
    controller.InformationIcon = pictures.picture("notice_information");
    controller.QuestionIcon = pictures.picture("notice_question");
    controller.WarningIcon = pictures.picture("notice_warning");
    controller.ProgramIcon = pictures.picture("notice_program");
    return controller;
}

}  // namespace forgeon::scenes
