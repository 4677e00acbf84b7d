#pragma once
// What the window shows on the spawn points of an environment scene while it is edited: play mode
// gives the k-th stored enemy record of the level the group "enemyGroup_k", so group k carries
// that record's position number; groups without a record are shown as unused.
#include <optional>
#include <string>
#include <vector>

namespace forgeon::editor {

struct SpawnMarkerText {
    std::string text;
    bool used = false;
};

class SpawnMarkerLabels {
public:
    // The label of slot `slot` of group `group`; none outside the editor (nothing is drawn then).
    // The number is written on slot 0 only, so a group shows it once.
    static std::optional<SpawnMarkerText> labelFor(int group, int slot);

    // ---- kept up to date by the editor ----
    // Reads the enemy records of the level file in stored order.
    static void refreshFromLevelFile(const std::string& levelFile);
    static void clear();
    static const std::vector<std::string>& positions() { return positions_; }

private:
    static bool editing_;
    static std::vector<std::string> positions_;
};

}  // namespace forgeon::editor
