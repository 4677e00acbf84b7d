#pragma once
// The game checker: whether a saved game can be published and won, with one line per fault that
// names the level (when there is one) and what to change. It checks a data folder or an unpacked
// request archive:
//   - the level files read, name an environment this program has, and run 0..n-1 without a gap;
//   - every enemy record reads, has a catalogue enemy, stands on a position of its environment,
//     finds the spawn group play mode gives it (the k-th record of a level spawns at group k),
//     and that group can be walked to from the player's start on the navigation mesh;
//   - the package "<uid>_GAME_COMPLETE_<game>" exists, reads, and holds exactly the level files;
//   - the icon code, when there is one, selects an icon that exists.
// Environments are probed once per checker and kept, so a check builds each navigation mesh once.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/check/CheckFault.h"
#include "scenes/check/EnvironmentFacts.h"
#include "scenes/check/GameFolder.h"
#include "storage/GameDataScriptable.h"

namespace forgeon::scenes::check {

class GameChecker {
public:
    // The facts of an environment by scene-type code; none for a code no environment has.
    using EnvironmentSource = std::function<std::optional<EnvironmentFacts>(std::string_view sceneType)>;

    explicit GameChecker(storage::GameDataScriptable catalogue, EnvironmentSource environments = &EnvironmentProbe::probe);

    // The faults of the game `uniqueId`/`gameName` in `folder`; empty when it is sound. Throws
    // std::runtime_error when the folder cannot be listed.
    std::vector<CheckFault> faults(const std::filesystem::path& folder, const std::string& uniqueId,
                                   const std::string& gameName);
    // The same as English lines.
    std::vector<std::string> check(const std::filesystem::path& folder, const std::string& uniqueId,
                                   const std::string& gameName);
    // The same for the one game whose package lies in the folder (more than one, or none, is a fault).
    std::vector<std::string> check(const std::filesystem::path& folder);

private:
    const EnvironmentFacts* environment(const std::string& sceneType);
    void checkLevelNumbers(const GameFolderContents& game, std::vector<CheckFault>& faults) const;
    void checkLevel(const LevelFileContents& level, std::vector<CheckFault>& faults);
    void checkEnemies(const LevelFileContents& level, const EnvironmentFacts& facts, std::vector<CheckFault>& faults) const;
    void checkPackage(const GameFolderContents& game, std::vector<CheckFault>& faults) const;
    void checkIcon(const GameFolderContents& game, std::vector<CheckFault>& faults) const;
    std::string knownEnvironments() const;

    storage::GameDataScriptable catalogue_;
    EnvironmentSource environments_;
    std::map<std::string, std::optional<EnvironmentFacts>, std::less<>> probed_;
};

}  // namespace forgeon::scenes::check
