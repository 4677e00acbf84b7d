/*
 * Adds the picture import component to a button and reports how each import ended as an editor
 * notice. On success the header icon is refreshed before the notice appears.
 */
#include "editor/GameIconImport.h"

#include "editor/MainGameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Result.h"
#include "engine/ui/RawImage.h"
#include "ui/image/KelLoadImageFromFile.h"
#include "ui/Captions.h"

using namespace forgeon::ui;

namespace forgeon::editor {

void attachGameIconImport(engine::GameObject& button, engine::GameObject* preview) {
    auto& import = button.addComponent<KelLoadImageFromFile>();
    // Without a preview, finalImage is left as it was and the button still gets its import.
    if (preview) import.finalImage = preview->getComponent<engine::RawImage>();
    // The person learns at once whether the picked file became the icon.
    import.importFinished.addListener([](const engine::Status& status) {
        // The controller is looked up when the import ends rather than captured, so the listener
        // holds no pointer that could go stale; without one, no notice is shown.
        engine::GameObject* controller = engine::findWithTag("GameController");
        auto* editor = controller ? controller->getComponent<MainGameController>() : nullptr;
        if (!editor) return;
        if (status.ok()) {
            editor->refreshHeaderIcon();
            editor->showEditorNotice(ui::Captions::textFor("NoticeIconTaken", "The picture is now the game's own icon"));
        } else {
            editor->showEditorNotice(ui::Captions::formatted(
                "NoticeNotAPicture", "That file is not a picture Forgeon can read (PNG or JPEG): {0}", {status.error()}));
        }
    });
}

}  // namespace forgeon::editor
