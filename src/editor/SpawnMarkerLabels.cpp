/*
 * Holds, as state shared by the whole class, the enemy groups read from the level file being
 * edited, and builds marker texts from it on request. A refresh turns editing on and rebuilds the
 * table; before that, and again after a clear, labelFor gives nothing. Every change raises the
 * revision, so a reader can tell that a text it took earlier may be stale.
 */
#include "editor/SpawnMarkerLabels.h"
#include "engine/core/ClassWideState.h"

#include <charconv>

#include "editor/EditorControls.h"
#include "editor/EditorFiles.h"
#include "editor/SummaryRowText.h"
#include "ui/Captions.h"
#include "storage/formats/EnemySpawnRecord.h"

namespace forgeon::editor {

// Defined here so any use links the registration of its reset below.
bool SpawnMarkerLabels::editing_ = false;
std::map<int, PlacedEnemyGroup> SpawnMarkerLabels::placed_;
std::uint64_t SpawnMarkerLabels::revision_ = 0;
std::string SpawnMarkerLabels::playerCharacter_;
std::string SpawnMarkerLabels::playerCharacterName_;
using namespace forgeon::storage;

namespace {

// The whole text must be the number: "12" gives 12, while "", "12x", " 12" and a value too large
// for int give nothing.
std::optional<int> decimal(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<SpawnMarkerText> SpawnMarkerLabels::labelFor(int group, int slot) {
    if (!editing_) return std::nullopt;
    if (group == kPlayerStartGroup) {
        std::string text = ui::Captions::textFor("MarkerPlayerStart", "Player start");
        if (!playerCharacterName_.empty()) text += ": " + playerCharacterName_;
        return SpawnMarkerText{slot == 0 ? text : std::string(), true};
    }
    if (group < 0) return std::nullopt;
    SpawnMarkerText label;
    const auto found = placed_.find(group);
    label.used = found != placed_.end();
    // The iterator is read only when used is true, since for a free position it is the map's end.
    if (slot == 0)
        label.text = label.used ? std::to_string(group) + " \u00b7 " + found->second.enemyName + " \u00d7" +
                                      std::to_string(found->second.count)
                                : std::to_string(group);
    return label;
}

// The old state is dropped before the file is read, so when no lines come back every position
// shows as free.
void SpawnMarkerLabels::refreshFromLevelFile(const std::string& levelFile) {
    editing_ = true;
    placed_.clear();
    ++revision_;
    const auto lines = files::lines(levelFile);
    if (!lines) return;
    for (const std::string& line : *lines) {
        if (line.rfind(kEnemyRecordHead, 0) != 0) continue;
        std::optional<int> position;
        PlacedEnemyGroup group;
        for (const auto& [name, value] : enemyRecordFields(line)) {
            if (name == "POS_ON_SCENE") position = decimal(value);
            else if (name == "SPAWN_NUMBER") group.count = decimal(value).value_or(0);
            else if (name == "ENEMY_CODE") group.enemyCode = value;
        }
        // Looked up after the loop because the code may stand anywhere in the record. The name
        // keeps the language of this refresh until the next one.
        group.enemyName = shownEnemyName(group.enemyCode, catalogue());
        // A record the editor did not write (no readable position) has no place to be shown.
        if (position) placed_[*position] = group;
    }
}

// The revision is raised, not zeroed, so a reader holding an older number still sees a change.
void SpawnMarkerLabels::clear() {
    editing_ = false;
    placed_.clear();
    playerCharacter_.clear();
    playerCharacterName_.clear();
    ++revision_;
}

// Leaves editing_ alone: the name reaches a marker only once a refresh has turned editing on.
void SpawnMarkerLabels::setPlayerCharacter(std::string code, std::string name) {
    playerCharacter_ = std::move(code);
    playerCharacterName_ = std::move(name);
    ++revision_;
}

}  // namespace forgeon::editor

namespace {
// Back to the start with every other class-wide value (engine::resetClassWideState).
[[maybe_unused]] const bool kClassWideReset = engine::ClassWideState::add(&forgeon::editor::SpawnMarkerLabels::clear);
}  // namespace
