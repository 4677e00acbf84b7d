#pragma once
// What the display tells the player in a fight, refreshed after every frame's updates:
//   ImageHurtFlash     a red glow round the screen's edge that fades after each hit
//   HurtDirection      turned towards where the last hit came from (relative to the view), holding
//     ImageHurtEdge    a red arc on the screen's edge on that side, fading with the glow
//   ImageHitMarker     a small cross round the crosshair for a moment after the player's shot hits
// The crosshair's four ticks ("ImageCrossHair/Tick0..3") open while the weapon in hand fires
// rapidly and close again as it rests.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}

namespace kit {

class CombatFeedback : public engine::Component {
public:
    static constexpr float kHurtSeconds = 0.8f;
    static constexpr float kHitMarkSeconds = 0.18f;
    static constexpr float kTickGap = 5;      // interface units from the centre at rest
    static constexpr float kTickOpening = 18; // more at the fullest bloom

    engine::ObjectHandle hurtFlash;
    engine::ObjectHandle hurtDirection;
    engine::ObjectHandle hitMarker;
    engine::ObjectHandle crossHair;

    // Builds the parts under the canvas (the crosshair's ticks under `cross`).
    static CombatFeedback& build(engine::GameObject& canvas, engine::GameObject& cross);

    void lateUpdate() override;

private:
    void showHurt(const class FpsPlayer& player, double now);
    void showHitMarker(const FpsPlayer& player, double now);
    void openCrossHair(const FpsPlayer& player);
};

}  // namespace kit
