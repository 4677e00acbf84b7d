/*
 * Reuses one scene panel for modal questions. Instance finds the panel and keeps a handle to it,
 * MessageBox fills it for one question, and ClosePanel hides the root without destroying it. The
 * call does not wait for an answer: it returns once the controls are set, and the answer arrives
 * later through the button handlers.
 */
#include "ui/ModalPanel.h"
#include "engine/core/ClassWideState.h"

#include <spdlog/spdlog.h>

#include "engine/core/Runtime.h"
#include "ui/Captions.h"

namespace forgeon::ui {

engine::ClassWide<engine::Handle<ModalPanel>> ModalPanel::MainModalPanel;

namespace {

constexpr Caption kYes{"DialogButtonYes", "Yes"};
constexpr Caption kNo{"DialogButtonNo", "No"};
constexpr Caption kCancel{"DialogButtonCancel", "Cancel"};
constexpr Caption kOk{"DialogButtonOk", "Ok"};

// Replaces a button's handlers: a used button shows its caption and gets the answer, then the close;
// an unused one is hidden with no handlers.
void rewire(engine::Button* button, bool used, const ModalPanel::Action& answer, const ModalPanel::Action& close,
            const std::string& caption) {
    if (!button) return;
    // Handlers go before the `used` check, so a hidden button cannot keep the action of an earlier
    // question.
    button->onClick.removeAllListeners();
    button->gameObject().setActive(used);
    if (!used) return;
    // The answer is added ahead of the close, and an empty action is left out, so a button without
    // an answer still closes the panel.
    if (answer) button->onClick.addListener(answer);
    button->onClick.addListener(close);
    if (engine::Label* label = button->gameObject().getComponentInChildren<engine::Label>(engine::IncludeInactive::Yes))
        label->setText(caption);
}

}  // namespace

const engine::OperationTable& ModalPanel::operationTable() {
    static const auto table = engine::OperationTable::of<ModalPanel>({
        {"ClosePanel", &ModalPanel::ClosePanel},
    });
    return table;
}

ModalPanel* ModalPanel::Instance() {
    // The kept handle yields null once its panel is gone, which leads into a new search instead of
    // a stale pointer.
    if (ModalPanel* p = MainModalPanel.get()) return p;
    // The panel's root is hidden between questions, so the search includes inactive objects.
    ModalPanel* found = nullptr;
    engine::Runtime::current().forEachObject(
        [&](engine::GameObject& o) {
            found = o.getComponent<ModalPanel>();
            return found == nullptr;
        },
        engine::IncludeInactive::Yes);
    if (!found) {
        spdlog::error("There needs to be one active ModalPanel script on a GameObject in your scene.");
        return nullptr;
    }
    MainModalPanel = found;
    return found;
}

bool ModalPanel::MessageBox(std::shared_ptr<engine::Image> iconPic, std::string_view title,
                            std::string_view question, Action yesEvent, Action noEvent, Action cancelEvent,
                            Action okEvent, bool iconActive, std::string_view messageType) {
    // Which action sits on which button, by mode.
    struct Slot {
        // False by default, so a slot that the chosen mode leaves alone hides its button.
        bool used = false;
        Action answer;
        std::string caption;
    } slot[3];
    if (messageType == "YesNoCancel") {
        slot[0] = {true, std::move(yesEvent), Captions::text(kYes)};
        slot[1] = {true, std::move(noEvent), Captions::text(kNo)};
        slot[2] = {true, std::move(cancelEvent), Captions::text(kCancel)};
    } else if (messageType == "YesNo") {
        // Slot 0 stays unused here: "YesNo" sits on Button2 and Button3 with Button1 hidden, and
        // "Ok" uses Button2 alone.
        slot[1] = {true, std::move(yesEvent), Captions::text(kYes)};
        slot[2] = {true, std::move(noEvent), Captions::text(kNo)};
    } else if (messageType == "Ok") {
        slot[1] = {true, std::move(okEvent), Captions::text(kOk)};
    } else {
        spdlog::error("modal panel: unknown button set '{}'", messageType);
        // Leaves before any control is touched, so a question already on display keeps its text
        // and handlers.
        return false;
    }

    if (engine::GameObject* root = ModalPanelObject.get()) root->setActive(true);

    // The close handler holds a handle, not `this`, because the button may outlive the panel
    // component.
    engine::Handle<ModalPanel> self(this);
    Action close = [self] {
        if (ModalPanel* p = self.get()) p->ClosePanel();
    };
    engine::Button* buttons[3] = {Button1.get(), Button2.get(), Button3.get()};
    for (int i = 0; i < 3; ++i) rewire(buttons[i], slot[i].used, slot[i].answer, close, slot[i].caption);

    if (engine::Label* t = Title.get()) t->setText(std::string(title));
    if (engine::Label* q = Question.get()) q->setText(std::string(question));
    if (engine::UiImage* icon = IconImage.get()) {
        icon->gameObject().setActive(iconActive);
        // Without an icon the old picture stays in the hidden image; it is replaced by the next
        // question that has one.
        if (iconActive) icon->picture = std::move(iconPic);
    }
    return true;
}

void ModalPanel::ClosePanel() {
    if (engine::GameObject* root = ModalPanelObject.get()) root->setActive(false);
}

}  // namespace forgeon::ui
