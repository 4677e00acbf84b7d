#pragma once
// Holder of the pause panel on "_extraContainerController". While editing there is no player to
// report pauses, so the holder itself turns the Escape key into a pause report to the controller.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace forgeon::editor {

class ExtraInfoContainer : public engine::Component {
public:
    engine::ObjectHandle PanelGamePaused;  // the pause panel
    bool pauseOnEscape = true;             // the scene has no other pause source

    void update() override;
    bool paused() const { return paused_; }

private:
    bool paused_ = false;
};

}  // namespace forgeon::editor
