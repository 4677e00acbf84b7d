#pragma once
// The heads-up display: the crosshair "ImageCrossHair" (hidden once the player is dead), the hit
// points, the ammunition of the weapon in hand (magazine / reserve), and hunger and thirst while
// their switches are on. Refreshed after every frame's updates.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace kit {

class Hud : public engine::Component {
public:
    engine::ObjectHandle crossHair;
    engine::ObjectHandle hitPointsText;
    engine::ObjectHandle ammunitionText;
    engine::ObjectHandle hungerText;
    engine::ObjectHandle thirstText;

    void lateUpdate() override;
};

}  // namespace kit
