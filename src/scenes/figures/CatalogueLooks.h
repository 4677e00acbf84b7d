#pragma once
// One distinct look per catalogue enemy (three zombies, three soldiers) and per catalogue
// character, found by the catalogue's codes.

#include <string_view>
#include <vector>

#include "scenes/figures/FigureLook.h"

namespace forgeon::scenes {

// The look of the catalogue enemy with this code; an unknown code gets the plain zombie walker.
FigureLook enemyLook(std::string_view enemyCode);
// The look of the catalogue character with this code; an unknown code gets the first character.
FigureLook characterLook(std::string_view characterCode);
// Whether a code has a look of its own (the fallbacks above do not count).
bool hasEnemyLook(std::string_view enemyCode);
bool hasCharacterLook(std::string_view characterCode);

}  // namespace forgeon::scenes
