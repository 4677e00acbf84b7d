#pragma once
// The records of play mode: what the level being played is, and one entry of the scene's
// equipment table (a weapon, its ammunition, or grenades, with the pickups that stand for it).

#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace forgeon::play {

struct PlayGameData {
    int gameLevelCode = 0;   // the level number, from 0
    int totalGamelevel = 0;  // levels in the game
    std::string gameIntro;   // the level's introduction
};

enum class PlayerStuffTypeOnScene { weapon = 0, ammunition = 1, Grenade = 2 };

struct PlayerStuffData {
    std::string _name;  // the weapon's name: the object name of the player's matching weapon
    // The whole level line that allows this entry ("PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=<code>").
    std::string codeToFindWeapon = "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL";
    // The whole level lines giving a cartridge count ("PLAYERS_STUFF_CARTRIGE_NUMB_FOR_CODE_<code>=<n>").
    std::vector<std::string> codeToFindCartrige;
    // 0 none, 1 to 5 that many cartridge pickups, 10000 unlimited (added straight to the weapon).
    int cartrigeToEnableNumber = 0;
    PlayerStuffTypeOnScene playerStuffTypeOnScene = PlayerStuffTypeOnScene::weapon;
    int codeIfApplicanle = 0;  // the stuff code; 9 and 10 are the survivor supplies
    std::vector<engine::ObjectHandle> weponOnSceneMain;      // this entry's pickups
    bool canUseIt = false;
    std::vector<engine::ObjectHandle> cartrigeIsApplicable;  // the weapon's cartridge pickups, in order
    engine::ObjectHandle cartrigeContainerIfApplicable;      // their parent; optional

    static constexpr int kUnlimitedCartridges = 10000;
};

}  // namespace forgeon::play
