#pragma once
// Something lying in the world that the player takes: a weapon (taken by aiming at it and using
// the get-weapon control), cartridges for a weapon (also taken by walking over them), a survivor
// supply (food or water, restoring hunger or thirst), grenades, or a medical kit (hit points). A taken pickup is removed.

#include <string>

#include "engine/core/Component.h"

namespace kit {

class FpsPlayer;

enum class PickupKind { Weapon, Cartridge, Food, Water, Grenade, Health };

class Pickup : public engine::Component {
public:
    PickupKind kind = PickupKind::Weapon;
    std::string weaponName;  // Weapon and Cartridge: the weapon's object name (empty cartridge = the weapon in hand)
    int amount = 0;          // rounds, grenades, or points of hunger or thirst restored
    bool takeOnTouch = false;
    float touchRadius = 1.2f;

    // Gives the pickup to the player and removes it; false (and nothing changes) when the player
    // cannot use it (no weapon of that name in the weapon list).
    bool takeBy(FpsPlayer& player);
    bool taken() const { return taken_; }

    void update() override;

private:
    bool taken_ = false;
};

}  // namespace kit
