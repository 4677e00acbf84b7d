/*
 * Words stored level entries for the save summary and estimates how many lines a wrapped text
 * needs. readableSummaryRow tells entries apart by how they begin: enemy records go to enemyRow,
 * while weapons and cartridges take their names from shownWeaponName. The catalogue may be null,
 * in which case codes stand in for names. No state is kept between calls.
 */
#include "editor/SummaryRowText.h"

#include <algorithm>
#include <cmath>

#include "storage/GameDataScriptable.h"
#include "storage/formats/EnemySpawnRecord.h"
#include "storage/formats/LevelFileKeys.h"
#include "storage/formats/NameFields.h"
#include "ui/Captions.h"

namespace forgeon::editor {

using namespace forgeon::storage;

namespace {

// Wider than the interface font's average advance, so the estimate errs on the tall side.
constexpr float kAdvancePerFontSize = 0.62f;

// The first field of that name wins. A missing one reads "?", so the sentence still comes out
// whole.
std::string fieldOf(const std::vector<std::pair<std::string, std::string>>& fields, std::string_view name) {
    for (const auto& [key, value] : fields)
        if (key == name) return value;
    return "?";
}

// Compares the text, not a number: "1" takes the singular, while "0" and the "?" of a missing
// field take the plural.
std::string comesBack(const std::string& count) {
    return count == "1" ? ui::Captions::formatted("SummaryTimesOne", "{0} time", {count})
                        : ui::Captions::formatted("SummaryTimesMany", "{0} times", {count});
}

std::string enemyRow(std::string_view row, const GameDataScriptable* catalogue) {
    const auto fields = enemyRecordFields(row);
    // The bare code stands unless the catalogue knows the enemy and has a name for it; that name
    // is in turn the fallback for the caption.
    std::string enemy = ui::Captions::formatted("SummaryEnemy", "enemy {0}", {fieldOf(fields, "ENEMY_CODE")});
    if (catalogue)
        if (const auto* found = catalogue->findEnemy(fieldOf(fields, "ENEMY_CODE")); found && !found->EnemyName.empty())
            enemy = ui::Captions::textFor("TextEnemyName_" + found->EnemyCode, found->EnemyName);
    return ui::Captions::formatted(
        "SummaryEnemyRow", "Position {0}: {1} x {2}, comes back {3}, hunts from {4} m, shoots from {5} m",
        {fieldOf(fields, "POS_ON_SCENE"), fieldOf(fields, "SPAWN_NUMBER"), enemy,
         comesBack(fieldOf(fields, "RESURRECT_TIMES")), fieldOf(fields, "HUNT_AT_METER"),
         fieldOf(fields, "START_SHOOT_AT_METER")});
}

}  // namespace

// A weapon whose catalogue name is empty is worded like an unknown code.
std::string shownWeaponName(int code, const GameDataScriptable* catalogue) {
    if (catalogue)
        if (const auto* weapon = catalogue->findWeapon(code); weapon && !weapon->weaponName.empty())
            return ui::Captions::textFor("LabelToggle_Player_Stuff_weapon_" + std::to_string(code), weapon->weaponName);
    return ui::Captions::formatted("SummaryItem", "item {0}", {std::to_string(code)});
}

std::string readableSummaryRow(std::string_view row, const GameDataScriptable* catalogue) {
    if (row.rfind(kEnemyRecordHead, 0) == 0) return enemyRow(row, catalogue);
    int code = 0;
    // A row that begins this way but has no whole number after it falls through and ends with the
    // empty text, which hides the meaning line.
    if (row.rfind(LevelFileKeys::PlayerStuff, 0) == 0 &&
        NameFields::wholeNumber(row.substr(LevelFileKeys::PlayerStuff.size()), code))
        return ui::Captions::formatted("SummaryPlayerCarries", "The player carries: {0}", {shownWeaponName(code, catalogue)});
    if (row.rfind(LevelFileKeys::CartridgePrefix, 0) == 0) {
        const std::string_view rest = row.substr(LevelFileKeys::CartridgePrefix.size());
        // If "3=250" follows the prefix, the weapon code is 3 and the count 250. Without the
        // equals sign, or with a part that is no number, the row gets no meaning. Counts from
        // 10000 up read "unlimited"; 9999 is still shown as a number.
        const std::size_t equals = rest.find('=');
        int count = 0;
        if (equals != std::string_view::npos && NameFields::wholeNumber(rest.substr(0, equals), code) &&
            NameFields::wholeNumber(rest.substr(equals + 1), count))
            return ui::Captions::formatted("SummaryCartridges", "Cartridges for {0}: {1}",
                                           {shownWeaponName(code, catalogue),
                                            count >= 10000 ? ui::Captions::textFor("SummaryUnlimited", "unlimited")
                                                           : std::to_string(count)});
    }
    return {};
}

int wrappedLineCount(std::string_view text, float width, int fontSize) {
    // Font sizes below 1 count as 1, which keeps the division below away from zero. Size 20 gives
    // an advance of 12.4, so a width of 300 holds 24 glyphs a line.
    const float advance = static_cast<float>(std::max(fontSize, 1)) * kAdvancePerFontSize;
    const int perLine = std::max(1, static_cast<int>(width / advance));
    int lines = 0;
    std::size_t start = 0;
    // The end of the text is included, so an empty text counts one line and "a\n" counts two.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // Code points, not bytes: continuation bytes take no room of their own.
        int glyphs = 0;
        for (std::size_t i = start; i < end; ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++glyphs;
        // Rounds up: 50 glyphs at 24 a line give (50 + 23) / 24 = 3 lines. A blank line still
        // counts as one.
        lines += std::max(1, (glyphs + perLine - 1) / perLine);
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace forgeon::editor
