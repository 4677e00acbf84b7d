#pragma once
// Builders for the kit's objects with the names and components the kit expects; scene and
// template builders call these and then add looks (meshes) of their own.
//
//   Player root (tag "Player", capsule collider)
//     FPS Player            FpsPlayer, PauseMenu
//       FPS Camera          Camera (at eye height)
//         Weapons (tag "gun")   WeaponList
//           <weapon name>   Weapon (one per weapon; only the one in hand is shown)
//
//   UI Canvas               Hud
//     ImageCrossHair, TextHitPoints, TextAmmunition, TextHunger, TextThirst
//     PanelKitPaused        (hidden) the pause panel
//     DeathFade             DeathFade (clear until the player dies)
//     DualTouchControls     only where the platform has touch: MoveTouchpad, TurnAndLookTouchpad,
//                           Shoot, ButtonGetWeapon

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "kit/EnemyAI.h"
#include "kit/Hud.h"
#include "kit/Pickup.h"

namespace engine {
class Runtime;
}

namespace kit {

class CharacterDamage;
class FpsPlayer;
class Weapon;
class WeaponList;

struct WeaponSetup {
    std::string name;  // the object name (the catalogue name of the stuff)
    int magazineSize = 12;
    int ammunition = 0;
    float damage = 25;
    float fireRate = 4;
    float spreadDegrees = 1;
    float reloadSeconds = 1.5f;
    int pellets = 1;
    float range = 200;
    bool owned = false;
    std::string shotSound{};  // empty = the weapon's default
};

struct PlayerParts {
    engine::GameObject* root = nullptr;
    FpsPlayer* player = nullptr;
    engine::GameObject* camera = nullptr;
    WeaponList* weapons = nullptr;
};

struct HudParts {
    engine::GameObject* canvas = nullptr;
    engine::GameObject* crossHair = nullptr;
    engine::GameObject* pausePanel = nullptr;
    engine::GameObject* deathFade = nullptr;
    engine::GameObject* touchControls = nullptr;  // nullptr without touch
};

struct EnemySetup {
    EnemyAttack attack = EnemyAttack::Melee;
    float hitPoints = 100;
    float pursuitRange = 30;
    float shootingRange = 2;
    bool huntPlayer = false;
    float runSpeed = 3.5f;
    float damage = 10;  // per strike or shot
    // Spawned enemies take their hunt and shoot modes at start; hand-placed ones keep the above.
    bool spawned = false;
};

class KitRig {
public:
    // Fills `root` as the player; weapons in the order given.
    static PlayerParts buildPlayer(engine::GameObject& root, const std::vector<WeaponSetup>& weapons);
    // The player's interface canvas; `withTouch` adds the touch controls.
    static HudParts buildHud(engine::Runtime& runtime, bool withTouch, const HudWords& words = {});
    // Connects the player's pause menu to the interface's pause panel.
    static void link(const PlayerParts& player, const HudParts& hud);
    // Adds the touch controls below the canvas.
    static engine::GameObject& buildTouchControls(engine::GameObject& canvas);
    // Whether this platform has touch (phones and tablets).
    static bool platformHasTouch();

    // Fills `root` as an enemy: capsule collider, CharacterDamage, KitAgent, EnemyAI.
    static EnemyAI& buildEnemy(engine::GameObject& root, const EnemySetup& setup);
    // A pickup with a collider the get-weapon control's aim can meet.
    static Pickup& buildPickup(engine::GameObject& object, PickupKind kind, std::string weaponName, int amount);
};

}  // namespace kit
