#pragma once
// A life value of the player beside the kit's hit points: a life bar on the player's interface,
// a hit sound, and two seconds of protection after each enemy bullet. Timed damage ("gotDamage",
// sent by EnemyDamageControl) is not held back by the protection. This life does not end the
// level: the kit's own death does.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Slider.h"

namespace forgeon::play {

class PlayerDamageController : public engine::Component {
public:
    // ---- authored fields ----
    float playerLifeAtStart = 100;
    engine::SharedAudioClip playerHittedSound;
    engine::Handle<engine::Slider> sliderPlayerLife;  // "PanelPlayerLife/SliderPlayerLife" when not set
    engine::ObjectHandle canvasPlayerUI;

    // ---- state ----
    float currentePlayerLife = 0;
    bool canGetDamage = true;

    static constexpr float kProtectionSeconds = 2;

    void start() override;
    void gotDamage(float damage);
    void onTriggerEnter(engine::Collider& other) override;
    void freeCanGetDamage();

    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }
};

}  // namespace forgeon::play
