#pragma once
// The heads-up display: the crosshair "ImageCrossHair" (hidden once the player is dead; shown or
// hidden otherwise by whoever switches it), the hit
// points, the ammunition of the weapon in hand (magazine / reserve), and hunger and thirst while
// their switches are on. Refreshed after every frame's updates.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace kit {

// The words shown beside the display's numbers and on the pause panel: English unless the game
// passes its own (in the player's language).
struct HudWords {
    std::string hitPoints = "HP";
    std::string reloading = "reloading";
    std::string grenades = "Grenades";
    std::string hunger = "Hunger";
    std::string thirst = "Thirst";
    std::string paused = "Paused";
};

class Hud : public engine::Component {
public:
    engine::ObjectHandle crossHair;
    engine::ObjectHandle hitPointsText;
    engine::ObjectHandle ammunitionText;
    engine::ObjectHandle hungerText;
    engine::ObjectHandle thirstText;
    HudWords words;

    void lateUpdate() override;
};

}  // namespace kit
