#pragma once
// The entries of a level file (a line list, one "KEY=value" or flag entry a line) and of the
// game-wide introduction list. Every reader and writer of these files takes its keys from here.

#include <string>
#include <string_view>

namespace forgeon::storage {

struct LevelFileKeys {
    // "SCENE_NAME_TYPE=FOREST": the environment the level was created on.
    static constexpr std::string_view SceneType = "SCENE_NAME_TYPE=";
    // "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=3": one entry per weapon or item the player carries.
    static constexpr std::string_view PlayerStuff = "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=";
    // "PLAYERS_STUFF_CARTRIGE_NUMB_FOR_CODE_3=5": cartridges given with weapon 3.
    static constexpr std::string_view CartridgePrefix = "PLAYERS_STUFF_CARTRIGE_NUMB_FOR_CODE_";
    // Colours as eight hexadecimal digits (RRGGBBAA), without "#".
    static constexpr std::string_view LightColor = "LEVEL_LIGHT_COLOR=";
    static constexpr std::string_view EnvironmentColor = "LEVEL_ENVIRONMENT_COLOR=";
    // "USE_SKY_FOR_LEVEL=2": index into the sky list.
    static constexpr std::string_view Sky = "USE_SKY_FOR_LEVEL=";
    // Present when the level uses fog; absent otherwise.
    static constexpr std::string_view FogOn = "USE_FOG_ON_SCENE=TRUE";
    // "LEVEL_FOG_DENSITY=20": how thick the fog is, in thousandths per metre. Files written before
    // the entry existed lack it and keep the fog they always had (FogChoices::kDefaultDensity).
    static constexpr std::string_view FogDensity = "LEVEL_FOG_DENSITY=";
    // "LEVEL_FOG_START=10": metres of clear air before the fog begins; absent means none.
    static constexpr std::string_view FogStart = "LEVEL_FOG_START=";
    static constexpr std::string_view IconMarker = "GAME_ICON_MAIN_IDX";
    static constexpr std::string_view IconDefault = "GAME_ICON_MAIN_IDX=0";
    // Flags of the level's extras.
    static constexpr std::string_view ExtraMines = "LEVEL_EXTRA_STUFF_TO_USE=USE_MINES";
    static constexpr std::string_view ExtraBarrels = "LEVEL_EXTRA_STUFF_TO_USE=EXPLOSIVE_BARREL";
    static constexpr std::string_view ExtraSurvivor = "LEVEL_EXTRA_STUFF_TO_USE=USE_SURVIVOR_MODE";
    // A row of the save summary, never stored.
    static constexpr std::string_view CustomIconSummary = "CUSTOM_GAME_ICON_EXISTS=";
    // The introduction list's entries: "LEVEL_INTRO_CODE_<level>=<text>".
    static constexpr std::string_view IntroPrefix = "LEVEL_INTRO_CODE_";

    static std::string playerStuff(int code) { return std::string(PlayerStuff) + std::to_string(code); }
    // The key part of a cartridge entry, closing "=" included so code 1 never selects 10.
    static std::string cartridgeKey(int code) {
        return std::string(CartridgePrefix) + std::to_string(code) + "=";
    }
    static std::string sky(int index) { return std::string(Sky) + std::to_string(index); }
    // The key part of an introduction entry, closing "=" included so level 1 never selects 10.
    static std::string introKey(int level) { return std::string(IntroPrefix) + std::to_string(level) + "="; }
};

}  // namespace forgeon::storage
