#pragma once
// An optional confirmation text that shows fully opaque for a while, then fades out.

#include "engine/core/ClassWideState.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

namespace forgeon::ui {

class DisplayManager : public engine::Component {
public:
    // ---- authored fields ----
    engine::Handle<engine::Label> displayText;
    float displayTime = 1.5f;  // seconds fully visible
    float fadeTime = 1.0f;     // seconds to fade out; 0 or less hides at once
    engine::TaskHandle fadeAlpha;  // the fade in progress, if any

    // As ModalPanel::Instance(), for the scene's DisplayManager.
    static DisplayManager* Instance();

    // Shows `message` and restarts the fade.
    void DisplayMessage(const std::string& message);
    // Stops a running fade and starts a new one.
    void SetAlpha();
    engine::Task FadeAlpha();

    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }

private:
    void applyAlpha(float alpha);
    static engine::ClassWide<engine::Handle<DisplayManager>> displayManager;
};

}  // namespace forgeon::ui
