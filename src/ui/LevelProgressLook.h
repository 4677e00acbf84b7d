#pragma once
// The three looks of a level in a list (the released game's tiles, the maker's level list):
// locked, playable and won, each a colour of the level's "ImageDone" mark and a caption of its own
// ("TextLevelLocked", "TextLevelPlayable", "TextLevelWon", translated by name) of which only the
// one that holds is shown.

#include <array>

#include "engine/core/Math.h"
#include "storage/RaceDoneList.h"

namespace engine {
class GameObject;
}

namespace forgeon::ui {

struct LevelProgressLook {
    static constexpr const char* kMark = "ImageDone";
    static constexpr std::array<const char*, 3> kCaptions = {"TextLevelLocked", "TextLevelPlayable", "TextLevelWon"};
    static constexpr std::array<const char*, 3> kEnglish = {"Locked", "Playable", "Won"};

    static engine::Color colourOf(storage::LevelProgress progress);
    // Colours the mark under `holder` and shows the matching caption alone.
    static void show(engine::GameObject& holder, storage::LevelProgress progress);
};

}  // namespace forgeon::ui
