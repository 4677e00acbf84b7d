#pragma once
// The seam between the request panel and the game checker. Checking a game needs the authored
// environments (their spawn points and navigation meshes), which live above this layer, so the
// application registers the checker at start-up and the panel only calls it.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace forgeon::shell {

// One line per fault, each naming the level and what to change; empty when the game is sound.
using GameChecker = std::function<std::vector<std::string>(const std::filesystem::path& dataFolder,
                                                           const std::string& uniqueId,
                                                           const std::string& gameName)>;

// Registers the checker for the whole run (an empty function removes it).
void setGameChecker(GameChecker checker);
// The registered checker; an empty function when none is registered (the panel then skips the check).
const GameChecker& gameChecker();

}  // namespace forgeon::shell
