#pragma once
// The seven environments a level is built in, and every name each one goes by: the scene-type
// code stored in level files ("DESERT"), the scene that hosts it ("DesertScene"), its tile in the
// main menu's environment list and the word people read. This is the one table of them; everything
// else names an environment by `Environment` and asks here.

#include <array>
#include <optional>
#include <string_view>

namespace forgeon::storage {

enum class Environment { Desert, Forest, Cave, Village, Mountain, Swamp, Volcano };

struct EnvironmentNames {
    Environment environment;
    std::string_view code;       // scene-type code of level files and control names
    std::string_view sceneName;  // the environment scene
    std::string_view tileName;   // the main menu's tile that creates a level here
    std::string_view shownName;  // the English word, as the create question says it
};

// In authored order (the order of the scene build indices and of the main menu's tiles).
inline constexpr std::array<EnvironmentNames, 7> kEnvironments = {{
    {Environment::Desert, "DESERT", "DesertScene", "MapButtonItemSinglePlayerDesert", "Desert"},
    {Environment::Forest, "FOREST", "ForestScene", "MapButtonItemSinglePlayerForest", "Forest"},
    {Environment::Cave, "CAVE", "CaveScene", "MapButtonItemSinglePlayerCave", "Cave"},
    {Environment::Village, "VILLAGE", "VillageScene", "MapButtonItemSinglePlayerVillage", "Village"},
    {Environment::Mountain, "MOUNTAIN", "MountainScene", "MapButtonItemSinglePlayerMountain", "Mountain"},
    {Environment::Swamp, "SWAMP", "SwampScene", "MapButtonItemSinglePlayerSwamp", "Swamp"},
    {Environment::Volcano, "VOLCANO", "VolcanoScene", "MapButtonItemSinglePlayerVolcano", "Volcano"},
}};

constexpr const EnvironmentNames& namesOf(Environment environment) {
    for (const auto& names : kEnvironments)
        if (names.environment == environment) return names;
    return kEnvironments.front();  // unreachable: every enumerator has a row
}

// The environment of a scene-type code (exact match), or none for any other text.
constexpr std::optional<Environment> environmentOfCode(std::string_view code) {
    for (const auto& names : kEnvironments)
        if (names.code == code) return names.environment;
    return std::nullopt;
}

// The environment a scene hosts, or none for a scene that is no environment.
constexpr std::optional<Environment> environmentOfScene(std::string_view sceneName) {
    for (const auto& names : kEnvironments)
        if (names.sceneName == sceneName) return names.environment;
    return std::nullopt;
}

}  // namespace forgeon::storage
