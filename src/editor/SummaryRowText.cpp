/*
 * Turns rows of the save summary into sentences in the chosen language, and estimates how many
 * lines such a sentence takes when wrapped. summarySentence tests a row against the known entry
 * heads in turn and hands enemy records to enemySentence; the first test that holds decides.
 * Values are put into words through the catalogue, the drop-down options or the captions, with the
 * plain number or code as the way out when no words are found. Nothing is kept between calls.
 */
#include "editor/SummaryRowText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

#include "storage/GameDataScriptable.h"
#include "storage/formats/EnemySpawnRecord.h"
#include "storage/formats/FogChoices.h"
#include "storage/formats/LevelFileKeys.h"
#include "storage/formats/NameFields.h"
#include "ui/Captions.h"

namespace forgeon::editor {

using namespace forgeon::storage;

namespace {

// Wider than the interface font's average advance, so the estimate errs on the tall side.
constexpr float kAdvancePerFontSize = 0.62f;

// The first field of that name wins. A missing one gives "?", which can end up in the sentence, so
// a gap in the record stays visible.
std::string fieldOf(const std::vector<std::pair<std::string, std::string>>& fields, std::string_view name) {
    for (const auto& [key, value] : fields)
        if (key == name) return value;
    return "?";
}

// Compares the text, not a number: only exactly "1" takes the singular, so "0" and "?" take the
// plural.
std::string comesBack(const std::string& count) {
    return count == "1" ? ui::Captions::formatted("SummaryTimesOne", "{0} time", {count})
                        : ui::Captions::formatted("SummaryTimesMany", "{0} times", {count});
}

// The enemy panel's words for a stored value: the drop-down's option that stores it, in the chosen
// language; nothing when no option stores it (a file written by hand).
std::optional<std::string> choiceWords(std::string_view dropdown, const std::string& stored) {
    // Walks the options by index and asks valueFromDropdownIndex what each would store, so the
    // words and the stored values must keep the same order. The English options stand in when the
    // chosen language has no record.
    int value = 0;
    if (!NameFields::wholeNumber(stored, value)) return std::nullopt;
    const std::string* options = ui::Captions::record(dropdown, ui::Captions::targetLanguage());
    if (!options) options = ui::Captions::record(dropdown, "en");
    if (!options) return std::nullopt;
    const std::vector<std::string> words = NameFields::split(*options, '|');
    for (std::size_t i = 0; i < words.size(); ++i)
        if (valueFromDropdownIndex(dropdown, static_cast<int>(i)) == value) return words[i];
    return std::nullopt;
}

// The option of one of the fog drop-downs nearest to an entry's value.
template <std::size_t N>
std::string fogWords(std::string_view dropdown, std::string_view entry, const std::array<int, N>& choices, int fallback) {
    // Unlike choiceWords, this takes the nearest choice, so a value between two choices still gets
    // words. The number itself is shown only when the options are missing or fewer than the
    // choices, for example index 3 with three words.
    const int value = FogChoices::valueOf(entry).value_or(fallback);
    const auto best = static_cast<std::size_t>(FogChoices::nearestIndex(choices, value));
    const std::string* options = ui::Captions::record(dropdown, ui::Captions::targetLanguage());
    if (!options) options = ui::Captions::record(dropdown, "en");
    const std::vector<std::string> words = options ? NameFields::split(*options, '|') : std::vector<std::string>{};
    return best < words.size() ? words[best] : std::to_string(value);
}

// Leaves the first character as it is and lowers the rest: "ABC" becomes "Abc". The cast to
// unsigned char is needed because tolower is undefined for negative char values.
std::string capitalised(std::string_view upper) {
    std::string out(upper);
    for (std::size_t i = 1; i < out.size(); ++i) out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
    return out;
}

bool startsWith(std::string_view row, std::string_view head) { return row.rfind(head, 0) == 0; }

// The caller must have checked that the row starts with the key; what follows it is shown after a
// "#".
std::string colourSentence(std::string_view record, std::string english, std::string_view row, std::string_view key) {
    return ui::Captions::formatted(record, std::move(english), {std::string("#") + std::string(row.substr(key.size()))});
}

// The rows the summary itself adds when the game cannot be saved yet.
struct RefusalRow {
    std::string_view row, record, english;
};
// Matched against the whole row, so these texts must stay equal, character for character, to the
// rows the summary adds.
constexpr RefusalRow kRefusalRows[] = {
    {"*** Game General Settings NOT SAVED ***", "SummaryNoLevelFile", "The level's settings are missing: the game cannot be saved yet"},
    {"*** Not Enemies Found NOT SAVED ***", "SummaryNoEnemy", "No enemy is placed yet: the game cannot be saved"},
    {"*** Level Numbers Have A Gap NOT SAVED ***", "SummaryLevelGap", "The level numbers have a gap: the game cannot be saved"},
};

// Entries that say one thing whatever their value.
struct FlagRow {
    std::string_view entry, record, english;
};
constexpr FlagRow kFlagRows[] = {
    {LevelFileKeys::FogOn, "SummaryFogOn", "Fog on"},
    {LevelFileKeys::ExtraMines, "SummaryMines", "Mines on the ground"},
    {LevelFileKeys::ExtraBarrels, "SummaryBarrels", "Explosive barrels"},
    {LevelFileKeys::ExtraSurvivor, "SummarySurvivor", "Survivor mode: hunger and thirst count"},
};

}  // namespace

// Falls back to "enemy" and the code in three cases: no catalogue, an unknown code, or a catalogue
// entry with an empty name. Otherwise the catalogue's name is the default text for the caption of
// that enemy.
std::string shownEnemyName(const std::string& code, const GameDataScriptable* catalogue) {
    if (catalogue)
        if (const auto* found = catalogue->findEnemy(code); found && !found->EnemyName.empty())
            return ui::Captions::textFor("TextEnemyName_" + found->EnemyCode, found->EnemyName);
    return ui::Captions::formatted("SummaryEnemy", "enemy {0}", {code});
}

// Chooses among three sentences: panel words without a shooting distance, panel words with one, or
// plain numbers. One value without a matching option is enough to send the whole record to the
// plain numbers, so words and raw values are not mixed.
std::string enemySentence(std::string_view record, const GameDataScriptable* catalogue) {
    const auto fields = enemyRecordFields(record);
    const std::string position = fieldOf(fields, "POS_ON_SCENE");
    const std::string enemy = shownEnemyName(fieldOf(fields, "ENEMY_CODE"), catalogue);
    const auto count = choiceWords("DropdownHowManyEnemyWave", fieldOf(fields, "SPAWN_NUMBER"));
    const auto hunt = choiceWords("DropdownHuntAtMeter", fieldOf(fields, "HUNT_AT_METER"));
    const auto shoot = choiceWords("DropdownStartShootAtMeter", fieldOf(fields, "START_SHOOT_AT_METER"));
    const auto back = choiceWords("DropdownResurrectTimes", fieldOf(fields, "RESURRECT_TIMES"));
    // Only soldiers shoot (the panel's distance is greyed out for the others).
    const bool shooter = fieldOf(fields, "ENEMY_TYPE") == std::to_string(static_cast<int>(UserEnemiesData::EnemyType::Soldier));
    // The shooting distance is not asked for here, so an odd one in the record of an enemy that
    // does not shoot cannot force the plain numbers. A missing ENEMY_TYPE reads as "?" and counts
    // as not shooting.
    if (count && hunt && back && !shooter)
        return ui::Captions::formatted("SummaryEnemyNoShotSentence", "Position {0}: {1} · {2} · {3} · {4}",
                                       {position, enemy, *count, *hunt, *back});
    // With all four set, only a soldier gets this far, as the test above has already taken the
    // others.
    if (count && hunt && shoot && back)
        return ui::Captions::formatted("SummaryEnemySentence", "Position {0}: {1} · {2} · {3} · {4} · {5}",
                                       {position, enemy, *count, *hunt, *shoot, *back});
    // Values no choice of the panel stores: said with their numbers.
    return ui::Captions::formatted(
        "SummaryEnemyRow", "Position {0}: {1} x {2}, comes back {3}, hunts from {4} m, shoots from {5} m",
        {position, fieldOf(fields, "SPAWN_NUMBER"), enemy, comesBack(fieldOf(fields, "RESURRECT_TIMES")),
         fieldOf(fields, "HUNT_AT_METER"), fieldOf(fields, "START_SHOOT_AT_METER")});
}

// The caption is found by the code, with the catalogue's name as its default; without a catalogue,
// a known code or a name, the code itself is shown.
std::string shownWeaponName(int code, const GameDataScriptable* catalogue) {
    if (catalogue)
        if (const auto* weapon = catalogue->findWeapon(code); weapon && !weapon->weaponName.empty())
            return ui::Captions::textFor("LabelToggle_Player_Stuff_weapon_" + std::to_string(code), weapon->weaponName);
    return ui::Captions::formatted("SummaryItem", "item {0}", {std::to_string(code)});
}

// A row whose head matches but whose number cannot be read is not answered by that test; it falls
// through the remaining ones to the last sentence. A new head that begins with an existing one
// must be tested before it.
std::string summarySentence(std::string_view row, const GameDataScriptable* catalogue) {
    using Keys = LevelFileKeys;
    if (startsWith(row, kEnemyRecordHead)) return enemySentence(row, catalogue);
    int code = 0;
    if (startsWith(row, Keys::PlayerStuff) && NameFields::wholeNumber(row.substr(Keys::PlayerStuff.size()), code))
        return ui::Captions::formatted("SummaryPlayerCarries", "The player carries: {0}", {shownWeaponName(code, catalogue)});
    if (startsWith(row, Keys::CartridgePrefix)) {
        const std::string_view rest = row.substr(Keys::CartridgePrefix.size());
        const std::size_t equals = rest.find('=');
        int count = 0;
        // The search result is checked first because npos + 1 wraps to 0 and would take the whole
        // rest as the count. A rest of "12=50" gives weapon 12 and count 50; a count of 9999 is
        // shown as a number, 10000 and above as unlimited.
        if (equals != std::string_view::npos && NameFields::wholeNumber(rest.substr(0, equals), code) &&
            NameFields::wholeNumber(rest.substr(equals + 1), count))
            return ui::Captions::formatted("SummaryCartridges", "Cartridges for {0}: {1}",
                                           {shownWeaponName(code, catalogue),
                                            count >= 10000 ? ui::Captions::textFor("SummaryUnlimited", "unlimited")
                                                           : std::to_string(count)});
    }
    if (startsWith(row, Keys::SceneType)) {
        // The capitalised type serves twice: as the end of the caption's name, so its letter case
        // matters, and as the default text when there is no such caption.
        const std::string type = capitalised(row.substr(Keys::SceneType.size()));
        return ui::Captions::formatted("SummaryEnvironment", "Environment: {0}",
                                       {ui::Captions::textFor("TextMapButtonItemSinglePlayer" + type, type)});
    }
    if (startsWith(row, Keys::LightColor))
        return colourSentence("SummaryLightColour", "Light colour: {0}", row, Keys::LightColor);
    if (startsWith(row, Keys::EnvironmentColor))
        return colourSentence("SummaryEnvironmentColour", "Environment colour: {0}", row, Keys::EnvironmentColor);
    if (startsWith(row, Keys::Sky) && NameFields::wholeNumber(row.substr(Keys::Sky.size()), code))
        return ui::Captions::formatted("SummarySky", "Sky: {0}",
                                       {ui::Captions::textFor("LabelToggle_" + std::to_string(code), std::to_string(code))});
    // The whole row is handed over, not just the part after the key, as fogWords lets
    // FogChoices::valueOf find the value in the entry.
    if (startsWith(row, Keys::FogDensity))
        return ui::Captions::formatted("SummaryFogDensity", "Fog density: {0}",
                                       {fogWords("DropdownFogDensity", row, FogChoices::kDensities, FogChoices::kDefaultDensity)});
    if (startsWith(row, Keys::FogStart))
        return ui::Captions::formatted("SummaryFogStart", "Fog begins: {0}",
                                       {fogWords("DropdownFogStart", row, FogChoices::kStarts, FogChoices::kDefaultStart)});
    if (startsWith(row, Keys::IconMarker))
        return ui::Captions::formatted("SummaryGameIcon", "Game icon: picture {0}", {NameFields::valueAfterFirst(row)});
    // Only the exact text "True" counts as an own icon; "true" or an empty value gives the
    // built-in sentence.
    if (startsWith(row, Keys::CustomIconSummary))
        return NameFields::valueAfterFirst(row) == "True"
                   ? ui::Captions::textFor("SummaryOwnIcon", "The game has its own icon picture")
                   : ui::Captions::textFor("SummaryNoOwnIcon", "The game uses a built-in icon picture");
    // Flags and refusals are compared with the whole row, not by their head, so extra text after
    // an entry sends it to the last sentence.
    for (const FlagRow& flag : kFlagRows)
        if (row == flag.entry) return ui::Captions::textFor(flag.record, std::string(flag.english));
    for (const RefusalRow& refusal : kRefusalRows)
        if (row == refusal.row) return ui::Captions::textFor(refusal.record, std::string(refusal.english));
    return ui::Captions::textFor("SummaryOtherEntry", "An entry this editor does not write (see Details)");
}

// Estimates from an average glyph width, without measuring the font or looking at word breaks. At
// size 20 and width 300 the advance is 12.4, so 24 glyphs fit a line and 50 glyphs need 3 lines.
// The lower bounds of 1 keep a zero font size or a very narrow box from causing a division by
// zero.
int wrappedLineCount(std::string_view text, float width, int fontSize) {
    const float advance = static_cast<float>(std::max(fontSize, 1)) * kAdvancePerFontSize;
    const int perLine = std::max(1, static_cast<int>(width / advance));
    int lines = 0;
    std::size_t start = 0;
    // The test is <= so that an empty text still counts one line, and a text ending in a line
    // break counts the empty line after it: "a" plus a break gives 2.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // Code points, not bytes: continuation bytes take no room of their own.
        int glyphs = 0;
        for (std::size_t i = start; i < end; ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++glyphs;
        // Rounds up to full lines; an empty paragraph has no glyphs but still takes one line.
        lines += std::max(1, (glyphs + perLine - 1) / perLine);
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace forgeon::editor
