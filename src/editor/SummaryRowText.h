#pragma once
// The save summary in words a person reads: each row keeps the stored entry as it is, and the
// entries whose codes mean nothing at a glance (enemy records, weapons, cartridges) get a line
// that says what they are.
#include <string>
#include <string_view>

namespace forgeon::storage {
struct GameDataScriptable;
}

namespace forgeon::editor {

// What a summary row means, or the empty text when the row reads well as it is. Names come from
// the catalogue when it is given.
std::string readableSummaryRow(std::string_view row, const forgeon::storage::GameDataScriptable* catalogue);

// A weapon's name as its switch shows it, in the chosen language ("item 7" for a code the
// catalogue does not know).
std::string shownWeaponName(int code, const forgeon::storage::GameDataScriptable* catalogue);

// The number of lines a wrapped text of `fontSize` takes in a box `width` wide; the reckoning
// leaves room for wide glyphs, so a row is never shorter than its text.
int wrappedLineCount(std::string_view text, float width, int fontSize);

}  // namespace forgeon::editor
