#pragma once
// The save summary in words a person reads: every entry of the level file, and every row the
// summary adds, gets a sentence in the chosen language; the stored text itself shows only behind
// the save panel's "Details" switch.
#include <string>
#include <string_view>

namespace forgeon::storage {
struct GameDataScriptable;
}

namespace forgeon::editor {

// The sentence for a summary row (never the row itself). Names come from the catalogue when it is
// given; an entry this editor does not write is said to be one, so its text stays behind Details.
std::string summarySentence(std::string_view row, const forgeon::storage::GameDataScriptable* catalogue);

// An enemy record as a sentence ("Position 3: Rifleman · 3 enemies · Hunts from the start · ..."),
// in the words of the enemy panel's own choices.
std::string enemySentence(std::string_view record, const forgeon::storage::GameDataScriptable* catalogue);

// An enemy's name as the interface shows it, in the chosen language ("enemy 7" for a code the
// catalogue does not know).
std::string shownEnemyName(const std::string& code, const forgeon::storage::GameDataScriptable* catalogue);

// A weapon's name as its switch shows it, in the chosen language ("item 7" for a code the
// catalogue does not know).
std::string shownWeaponName(int code, const forgeon::storage::GameDataScriptable* catalogue);

// The number of lines a wrapped text of `fontSize` takes in a box `width` wide; the reckoning
// leaves room for wide glyphs, so a row is never shorter than its text.
int wrappedLineCount(std::string_view text, float width, int fontSize);

}  // namespace forgeon::editor
