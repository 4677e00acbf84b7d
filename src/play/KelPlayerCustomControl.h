#pragma once
// The player's shot sound and the crosshair switch of play mode.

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
    // Plays the audio source's own clip.
    void playShoot();
    // Shows the crosshair when wantShow is false, hides it when true.
    void showCrosshair(bool wantShow);

    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }
};

}  // namespace forgeon::play
