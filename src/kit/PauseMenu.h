#pragma once
// Pausing: Escape stops game time (time scale 0), shows the pause panel, frees the pointer and
// tells the object tagged "GameController" "GotGamePaused" with true; Escape again (or resume())
// undoes all of it and reports false.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace kit {

class PauseMenu : public engine::Component {
public:
    engine::ObjectHandle panel;  // shown while paused; optional

    void setPaused(bool paused);
    bool isPaused() const { return paused_; }
    void resume() { setPaused(false); }

    void onDisable() override;

    const engine::OperationTable* operations() const override { return &operationTable(); }
    static const engine::OperationTable& operationTable();

private:
    bool paused_ = false;
    float scaleBefore_ = 1;
};

}  // namespace kit
