#pragma once
// The things play mode creates from templates, and the table that says how each stuff code the
// editor offers plays: the player's weapons and pickups, every catalogue enemy, the minimap.

#include <string>
#include <vector>

#include "kit/Pickup.h"
#include "storage/GameDataScriptable.h"

namespace forgeon::scenes {

// How one stuff code plays.
struct StuffLook {
    int code = 0;
    std::string name;        // the catalogue's name of the stuff
    kit::PickupKind pickup = kit::PickupKind::Weapon;
    std::string weaponName;  // the player's weapon the pickup gives or loads (empty = none / in hand)
    int pickupAmount = 0;    // rounds with the weapon, points restored, or grenades
    bool hasCartridges = false;
    int cartridgeRounds = 0;  // rounds in one cartridge pickup
};

// Seconds after the start in which nothing hurts the player.
inline constexpr float kSpawnProtectionSeconds = 3;

// Every stuff code the editor offers (0..13, 1000..1002), in that order.
const std::vector<StuffLook>& stuffLooks();

// The catalogue registered as a resource, or nullptr.
const storage::GameDataScriptable* playCatalogue();

// Player "FPSPlayerKel", one template per catalogue enemy (named as the catalogue says), "MiniMap".
void registerPlayerTemplate();
void registerEnemyTemplates();
void registerMiniMapTemplate();
// The fight's short-lived looks the kit shows: muzzle flash, blood, dust, explosion.
void registerEffectTemplates();

}  // namespace forgeon::scenes
