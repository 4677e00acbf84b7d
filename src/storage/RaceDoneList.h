#pragma once
// The list of won levels, "raceDoneList" in the data folder: one entry per line, each a won level,
// "#" and the level it unlocks ("0#1"). Play mode records wins; the released game's level list
// reads which levels may be played.

#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "storage/StorageCommon.h"

namespace forgeon::storage {

// How a level stands for a player: not open yet, open, or won.
enum class LevelProgress { Locked, Playable, Won };

class RaceDoneList {
public:
    static constexpr std::string_view kFileName = "raceDoneList";
    static constexpr std::string_view kFirstEntry = "0#0";  // level 0 is always playable

    // The entries; a missing list is first created holding only "0#0".
    static engine::Result<StringList> getRaceDoneList();
    // The same entries for a reader that must leave the data folder as it is: a missing list
    // reads as the seed alone and is not created.
    static engine::Result<StringList> readWithoutCreating();
    // Records level n as won: appends n + "#" + (n + 1) unless the list holds it already.
    // A missing list is seeded with "0#0" first, so the very first win unlocks the next level too
    // (a list holding the bare number alone would unlock nothing).
    static engine::Status setRaceDone(int level);
    // Level n may be played: some entry holds "#" and its part after the "#" is exactly n's
    // decimal text ("0#0" makes level 0 playable; a bare "3" unlocks nothing).
    static bool canPlayLevel(const StringList& entries, int level);
    // Level n was won: the part of some entry before its "#" (the whole entry without one) is
    // exactly n's decimal text, and the entry is no bare opening "n#n" (the seed "0#0" opens
    // level 0 and wins nothing).
    static bool isLevelDone(const StringList& entries, int level);
    // Won, else playable (level 0 always is), else locked.
    static LevelProgress progressOf(const StringList& entries, int level);
};

}  // namespace forgeon::storage
