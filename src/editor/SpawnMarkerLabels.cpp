#include "editor/SpawnMarkerLabels.h"
#include "engine/core/ClassWideState.h"

#include "editor/EditorFiles.h"
#include "storage/formats/EnemySpawnRecord.h"

namespace forgeon::editor {

// Defined here so any use links the registration of its reset below.
bool SpawnMarkerLabels::editing_ = false;
std::vector<std::string> SpawnMarkerLabels::positions_;
using namespace forgeon::storage;

std::optional<SpawnMarkerText> SpawnMarkerLabels::labelFor(int group, int slot) {
    if (!editing_ || group < 0) return std::nullopt;
    const bool used = static_cast<std::size_t>(group) < positions_.size();
    SpawnMarkerText label;
    label.used = used;
    if (slot == 0) label.text = used ? "Pos " + positions_[static_cast<std::size_t>(group)] : std::to_string(group);
    return label;
}

void SpawnMarkerLabels::refreshFromLevelFile(const std::string& levelFile) {
    editing_ = true;
    positions_.clear();
    const auto lines = files::lines(levelFile);
    if (!lines) return;
    for (const std::string& line : *lines) {
        if (line.rfind(kEnemyRecordHead, 0) != 0) continue;
        const auto fields = enemyRecordFields(line);
        positions_.push_back(fields.empty() ? std::string("?") : fields.front().second);
    }
}

void SpawnMarkerLabels::clear() {
    editing_ = false;
    positions_.clear();
}

}  // namespace forgeon::editor

namespace {
// Back to the start with every other class-wide value (engine::resetClassWideState).
[[maybe_unused]] const bool kClassWideReset = engine::ClassWideState::add(&forgeon::editor::SpawnMarkerLabels::clear);
}  // namespace
