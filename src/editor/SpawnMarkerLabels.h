#pragma once
// What the 3D view shows on the spawn positions of an environment scene while it is edited. The
// position switch "Toggle_Enemy_" + n and the spawn group "enemyGroup_" + n are the same place, so
// the marker of group n tells whether position n has an enemy record, and the figures standing there
// are that record's enemies.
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
    std::string enemyName;  // as the interface names the enemy, in the chosen language
};

class SpawnMarkerLabels {
public:
    // The marker number of the player's start (no enemy position has it).
    static constexpr int kPlayerStartGroup = -1;

    // The label of slot `slot` of group `group`; none outside the editor (nothing is drawn then).
    // The text is written on slot 0 only, so a group shows it once: the position, its enemy and
    // the group's size ("7 · Sniper ×5") for a stored position, the bare number for a free one;
    // the player's start says so, with the chosen character.
    static std::optional<SpawnMarkerText> labelFor(int group, int slot);

    // ---- kept up to date by the editor ----
    // Reads the enemy records of the level file; a position stored twice keeps its last record.
    static void refreshFromLevelFile(const std::string& levelFile);
    static void clear();
    // The character the player will be (its catalogue code and shown name); empty before a choice.
    static void setPlayerCharacter(std::string code, std::string name);
    static const std::string& playerCharacter() { return playerCharacter_; }
    static bool editing() { return editing_; }
    // Position number -> its stored group.
    static const std::map<int, PlacedEnemyGroup>& placed() { return placed_; }
    // Grows at every refresh and clear, so a reader sees when to look again.
    static std::uint64_t revision() { return revision_; }

private:
    static bool editing_;
    static std::map<int, PlacedEnemyGroup> placed_;
    static std::uint64_t revision_;
    static std::string playerCharacter_, playerCharacterName_;
};

}  // namespace forgeon::editor
