#pragma once
// Checks an interface as it is drawn, with the fonts that draw it: every text fits inside its
// rectangle (no line wider than it, its lines no taller than it), and no two texts overlap where both
// can be seen. A text under an opaque fill drawn later (a panel opened above it) no longer counts;
// a field's own text, which scrolls inside the field, is not checked.
//
//   for (const std::string& p : findLayoutProblems(frame, renderer)) log(p);
//   // "PanelMainSettings/TextLanguage \"Sprache auswählen\" is cut at its edge: 231x20 in 200x40"
#include <string>
#include <vector>

namespace frontend {

struct UiFrame;
class UiRenderer;

std::vector<std::string> findLayoutProblems(const UiFrame& frame, UiRenderer& renderer);

}  // namespace frontend
