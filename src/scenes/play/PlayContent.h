#pragma once
// Play mode's content of an environment scene: the play controller with its panels on the play
// canvas (intro, hint, won, lost), the intro fly-over camera and the end camera, the player's
// start point, the equipment table with a pickup (and cartridge pickups) for every stuff code the
// editor offers, mines and barrels, the spawner on the object tagged "Respawn", and the templates
// play instantiates: the player, one per catalogue enemy, and the minimap.

#include <array>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Light;
}  // namespace engine

namespace forgeon::play {
class GameControllerOnPlayGame;
}

namespace forgeon::scenes {

struct PlayContentInputs {
    engine::GameObject* controller = nullptr;  // the object tagged "GameController"
    engine::GameObject* playCanvas = nullptr;  // shown by the editor controller in play mode
    engine::GameObject* touchControls = nullptr;
    engine::GameObject* pausePanel = nullptr;  // the scene's pause panel: gets the exit button
    engine::Handle<engine::Light> mainLight;
    const std::string_view* skies = nullptr;
    std::size_t skyCount = 0;
};

inline constexpr const char* kPlayerTemplateName = "FPSPlayerKel";

// Builds the content into the current runtime and returns the play controller it added.
play::GameControllerOnPlayGame& buildPlayContent(const PlayContentInputs& in);

// Where the player is created in every environment (the object "thePlayerInstantiatePos"); the
// game checker walks from here to every spawn group a game uses.
engine::Vec3 playerStartPosition();

// Registers the player, enemy and minimap templates (idempotent).
void registerPlayTemplates();

}  // namespace forgeon::scenes
