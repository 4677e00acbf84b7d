#pragma once
// The player's life bar. The kit's player holds the one life there is (its hit points); this shows
// it on the bar of the player's interface and plays the hit sound when it is told "gotDamage",
// which the kit's player sends to its root with every hit. Healing moves the bar too.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Slider.h"

namespace kit {
class FpsPlayer;
}

namespace forgeon::play {

class PlayerDamageController : public engine::Component {
public:
    // ---- authored fields ----
    float playerLifeAtStart = 100;  // the bar's maximum; the kit player's maximum when there is one
    engine::SharedAudioClip playerHittedSound;
    engine::Handle<engine::Slider> sliderPlayerLife;  // "PanelPlayerLife/SliderPlayerLife" when not set
    engine::ObjectHandle canvasPlayerUI;

    // ---- state ----
    float currentePlayerLife = 0;

    void start() override;
    void lateUpdate() override;
    void gotDamage(float damage);

    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }

private:
    kit::FpsPlayer* player() const;
    void showLife();
    bool started_ = false;
};

}  // namespace forgeon::play
