/*
 * Starts a pick in one of three ways: failing it at once, leaving it to a script, or opening a
 * panel. The last two register their owner with PendingImagePick, which later sends the answer to
 * it by name. The file name and size hints are ignored by all three.
 */
#include "ui/image/ImagePickers.h"

#include <spdlog/spdlog.h>

#include "engine/core/Runtime.h"
#include "ui/image/ImagePickerPanel.h"
#include "ui/image/OrlinImagePicker.h"
#include "ui/image/PendingImagePick.h"

namespace forgeon::ui {

void UnsupportedPicker::Show(const std::string&, const std::string&, int) {
    spdlog::error("{}", OrlinImagePicker::kUnsupportedMessage);
    if (engine::GameObject* o = owner_.get()) o->sendMessage("OnFailure", std::string(OrlinImagePicker::kUnsupportedMessage));
}

void ScriptedPicker::Show(const std::string& title, const std::string&, int) {
    spdlog::info("image picker: \"{}\" waits for the automation command `pick PATH`", title);
    PendingImagePick::begin(owner_);
}

void FileChooserPanelPicker::Show(const std::string& title, const std::string&, int) {
    engine::GameObject* owner = owner_.get();
    if (!owner) return;
    engine::Runtime& rt = owner->runtime();
    if (!rt.resources().findTemplate(kTemplateName)) {
        const std::string why = "no file chooser panel is available in this build";
        spdlog::error("image picker: {}", why);
        owner->sendMessage("OnFailure", why);
        return;
    }
    engine::GameObject& root = rt.instantiate(kTemplateName, nullptr);
    // The settle callback holds a handle because the panel may already be gone when a script
    // answers.
    engine::ObjectHandle panelObject = root.handle();
    // Closing the panel ends the pick it shows; a later pick opens a fresh one.
    PendingImagePick::begin(owner_, [panelObject] {
        if (engine::GameObject* p = panelObject.get(); p && !p->isDestroyed()) {
            p->setActive(false);
            engine::destroy(*p);
        }
    });
    // If the start folder cannot be listed, the panel stays open with the reason in its status and
    // the pick keeps waiting.
    if (auto* panel = root.getComponentInChildren<ImagePickerPanel>(engine::IncludeInactive::Yes)) {
        panel->setTitle(title);
        panel->showFolder(ImagePickerPanel::startFolder());
    }
}

}  // namespace forgeon::ui
