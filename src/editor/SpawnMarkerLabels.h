#pragma once
// What the 3D view shows on the spawn positions of an environment scene while it is edited. The
// position switch "Toggle_Enemy_" + n and the spawn group "enemyGroup_" + n are the same place, so
// the marker of group n tells whether position n has an enemy record, and the figures standing there
// are that record's enemies.
#include "engine/core/ClassWideState.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace forgeon::editor {

struct SpawnMarkerText {
    std::string text;
    bool used = false;
};

// The enemy group stored for one position.
struct PlacedEnemyGroup {
    std::string enemyCode;  // catalogue code as stored
    int count = 0;          // enemies of the group (the record's spawn number)
};

class SpawnMarkerLabels {
public:
    // The label of slot `slot` of group `group`; none outside the editor (nothing is drawn then).
    // The text is written on slot 0 only, so a group shows it once: "Pos n" and the group's size
    // for a stored position, the bare number for a free one.
    static std::optional<SpawnMarkerText> labelFor(int group, int slot);

    // ---- kept up to date by the editor ----
    // Reads the enemy records of the level file; a position stored twice keeps its last record.
    static void refreshFromLevelFile(const std::string& levelFile);
    static void clear();
    static bool editing() { return editing_; }
    // Position number -> its stored group.
    static const std::map<int, PlacedEnemyGroup>& placed() { return placed_; }
    // Grows at every refresh and clear, so a reader sees when to look again.
    static std::uint64_t revision() { return revision_; }

private:
    static engine::ClassWide<bool> editing_;
    static engine::ClassWide<std::map<int, PlacedEnemyGroup>> placed_;
    static engine::ClassWide<std::uint64_t> revision_;
};

}  // namespace forgeon::editor
