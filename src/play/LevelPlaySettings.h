#pragma once
// What a level's package entries say about its look and equipment in play: the entries that
// belong to the level (by the level key prefix), the sky, light and ambient colours, fog, and the
// extras (survivor mode, mines).

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "storage/OrderedDictionary.h"

namespace forgeon::play {

// True when an entry of the level (key containing the prefix) has exactly `line` as its value.
bool getDictioraryKeyForItem(std::string_view sceneType, std::string_view level, std::string_view line,
                             const storage::OrderedDictionary& dictionaryGameData, bool IS_ENEMY_SPAWN_DATA);

struct LevelLook {
    int skyIndex = 0;  // always inside the sky list it was resolved against
    engine::Color lightColor;
    engine::Color ambientColor;
    bool fog = false;
    float fogDensity = 0.02f;  // per metre; the level's entry, else the fog levels always had
    float fogStart = 0.0f;     // metres of clear air before the fog begins
};

// The level's sky (first sky entry; an index that is no number or outside [0, skyCount) gives 0),
// light colour (last light entry; "ECFAFF" without one or when it does not parse), environment
// colour (last entry; "ECFAFF" without one, 255/222/187 when it does not parse) and fog (its density
// and start from the last entries that hold a usable number, else the defaults).
LevelLook resolveLevelLook(const storage::OrderedDictionary& dictionaryGameData, std::string_view sceneType,
                           int level, int skyCount);

// An entry of the level has exactly this value ("LEVEL_EXTRA_STUFF_TO_USE=USE_MINES").
bool levelHasExactValue(const storage::OrderedDictionary& dictionaryGameData, std::string_view sceneType, int level,
                        std::string_view value);

}  // namespace forgeon::play
