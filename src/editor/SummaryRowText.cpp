#include "editor/SummaryRowText.h"

#include <algorithm>
#include <cmath>

#include "storage/GameDataScriptable.h"
#include "storage/formats/EnemySpawnRecord.h"
#include "storage/formats/LevelFileKeys.h"
#include "storage/formats/NameFields.h"

namespace forgeon::editor {

using namespace forgeon::storage;

namespace {

// Wider than the interface font's average advance, so the estimate errs on the tall side.
constexpr float kAdvancePerFontSize = 0.62f;

std::string fieldOf(const std::vector<std::pair<std::string, std::string>>& fields, std::string_view name) {
    for (const auto& [key, value] : fields)
        if (key == name) return value;
    return "?";
}

std::string times(const std::string& count, std::string_view one, std::string_view many) {
    return count + " " + std::string(count == "1" ? one : many);
}

std::string weaponName(int code, const GameDataScriptable* catalogue) {
    if (catalogue)
        if (const auto* weapon = catalogue->findWeapon(code); weapon && !weapon->weaponName.empty())
            return weapon->weaponName;
    return "item " + std::to_string(code);
}

std::string enemyRow(std::string_view row, const GameDataScriptable* catalogue) {
    const auto fields = enemyRecordFields(row);
    std::string enemy = "enemy " + fieldOf(fields, "ENEMY_CODE");
    if (catalogue)
        if (const auto* found = catalogue->findEnemy(fieldOf(fields, "ENEMY_CODE")); found && !found->EnemyName.empty())
            enemy = found->EnemyName;
    return "Position " + fieldOf(fields, "POS_ON_SCENE") + ": " + fieldOf(fields, "SPAWN_NUMBER") + " x " + enemy +
           ", comes back " + times(fieldOf(fields, "RESURRECT_TIMES"), "time", "times") + ", hunts from " +
           fieldOf(fields, "HUNT_AT_METER") + " m, shoots from " + fieldOf(fields, "START_SHOOT_AT_METER") + " m";
}

}  // namespace

std::string readableSummaryRow(std::string_view row, const GameDataScriptable* catalogue) {
    if (row.rfind(kEnemyRecordHead, 0) == 0) return enemyRow(row, catalogue);
    int code = 0;
    if (row.rfind(LevelFileKeys::PlayerStuff, 0) == 0 &&
        NameFields::wholeNumber(row.substr(LevelFileKeys::PlayerStuff.size()), code))
        return "The player carries: " + weaponName(code, catalogue);
    if (row.rfind(LevelFileKeys::CartridgePrefix, 0) == 0) {
        const std::string_view rest = row.substr(LevelFileKeys::CartridgePrefix.size());
        const std::size_t equals = rest.find('=');
        int count = 0;
        if (equals != std::string_view::npos && NameFields::wholeNumber(rest.substr(0, equals), code) &&
            NameFields::wholeNumber(rest.substr(equals + 1), count))
            return "Cartridges for " + weaponName(code, catalogue) + ": " +
                   (count >= 10000 ? std::string("unlimited") : std::to_string(count));
    }
    return {};
}

int wrappedLineCount(std::string_view text, float width, int fontSize) {
    const float advance = static_cast<float>(std::max(fontSize, 1)) * kAdvancePerFontSize;
    const int perLine = std::max(1, static_cast<int>(width / advance));
    int lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // Code points, not bytes: continuation bytes take no room of their own.
        int glyphs = 0;
        for (std::size_t i = start; i < end; ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++glyphs;
        lines += std::max(1, (glyphs + perLine - 1) / perLine);
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace forgeon::editor
