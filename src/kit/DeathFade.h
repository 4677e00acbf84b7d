#pragma once
// The screen darkening after the player's death. Over `duration` seconds its picture goes from
// clear to opaque; when it is complete the object tagged "GameController" is told
// "gotLevelEnds" with false (the level is lost), and one second later the fade object is hidden.
// The scene is not reloaded.

#include "engine/core/Component.h"

namespace kit {

class DeathFade : public engine::Component {
public:
    float duration = 2;

    // The fade of the scene (also while its object is hidden).
    static DeathFade* find();

    // Starts the fade; a second call while it runs or after it ended does nothing.
    void begin();
    bool started() const { return started_; }
    bool complete() const { return complete_; }
    float alpha() const;

    // Hides the fade object (one second after the fade is complete).
    void hideFade();

    const engine::OperationTable* operations() const override { return &operationTable(); }
    static const engine::OperationTable& operationTable();

private:
    engine::Task run();
    void setAlpha(float a);

    bool started_ = false;
    bool complete_ = false;
};

}  // namespace kit
