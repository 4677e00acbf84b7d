#pragma once
// The crosshair switch of play mode. The player's shots sound through the kit's weapons, each with
// its own clip, so this class has no shot sound of its own to play (`shootSound` is kept, unread).

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace forgeon::play {

class KelPlayerCustomControl : public engine::Component {
public:
    engine::SharedAudioClip shootSound;  // not read: the audio source's own clip plays
    engine::ObjectHandle crossHair;
    engine::ObjectHandle canvasPlayerUI;

    void start() override;
    void onDisable() override;
    // Shows the crosshair when wantShow is false, hides it when true.
    void showCrosshair(bool wantShow);

    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }
};

}  // namespace forgeon::play
