/*
 * Turns the contents of a game folder into a list of fault lines; an empty list means that no
 * fault was found. The folder is read once, and the same contents go to the checks for level
 * numbers, package, icon and single levels, which append to one shared list in that order. A level
 * that cannot be judged further ends only its own check. Environment facts come from the source
 * given to the constructor and stay in a map for the checker's lifetime, so checking a level can
 * change the object.
 */
#include "scenes/check/GameChecker.h"

#include <algorithm>
#include <set>
#include <utility>

#include "play/EnemySpawnPlan.h"
#include "storage/GameFileNames.h"
#include "storage/formats/EnemySpawnRecord.h"
#include "storage/formats/GamePackage.h"
#include "storage/formats/LevelFileKeys.h"
#include "storage/formats/NameFields.h"

namespace forgeon::scenes::check {
namespace {

using storage::GameFileNames;
using storage::GamePackage;
using storage::GamePackageKeys;
using GameWide = storage::GameFileNames::GameWide;

constexpr int kCustomIconCode = 100;
constexpr const char* kSaveAgain = "save the whole game again in the editor's save panel";

std::string levelHead(int level) { return "level " + std::to_string(level) + ": "; }

// Strips the four blank characters from both ends and leaves inner ones alone: "3\r\n" becomes
// "3", and a text of blanks becomes empty.
std::string trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// The level's enemy records in stored order: play mode gives the k-th of them spawn group k.
std::vector<std::string> enemyRecords(const std::vector<std::string>& entries) {
    // An entry counts when the record head occurs anywhere in it, not just at its start.
    std::vector<std::string> out;
    for (const std::string& entry : entries)
        if (entry.find(storage::kEnemyRecordHead) != std::string::npos) out.push_back(entry);
    return out;
}

}  // namespace

GameChecker::GameChecker(storage::GameDataScriptable catalogue, EnvironmentSource environments)
    : catalogue_(std::move(catalogue)), environments_(std::move(environments)) {}

std::vector<std::string> GameChecker::check(const std::filesystem::path& folder) {
    FoundGame found = GameFolder::findGame(folder);
    // No game, or more than one, arrives here as a fault text, which is then the whole result.
    if (!found.fault.empty()) return {found.fault};
    return check(folder, found.uniqueId, found.gameName);
}

std::vector<std::string> GameChecker::check(const std::filesystem::path& folder, const std::string& uniqueId,
                                            const std::string& gameName) {
    const GameFolderContents game = GameFolder::read(folder, uniqueId, gameName);
    std::vector<std::string> faults;
    // With neither a level nor a package there is nothing to compare, so one line replaces the
    // separate lines about missing levels and a missing package that the checks below would add.
    if (game.levels.empty() && !game.packagePresent) {
        faults.push_back("the folder holds no game " + gameName + " of " + uniqueId + " (no level file, no package " +
                         GameFileNames::gameWideFile(GameWide::Package, uniqueId, gameName) +
                         "); create its levels and save the whole game in the editor");
        return faults;
    }
    checkLevelNumbers(game, faults);
    checkPackage(game, faults);
    checkIcon(game, faults);
    for (const LevelFileContents& level : game.levels) checkLevel(level, faults);
    return faults;
}

// An unknown code is stored too, as an empty optional, so the source is asked once per code
// whether or not it finds anything. The returned pointer stays valid while other environments are
// added, because map insertions do not move existing elements.
const EnvironmentFacts* GameChecker::environment(const std::string& sceneType) {
    auto it = probed_.find(sceneType);
    if (it == probed_.end()) it = probed_.emplace(sceneType, environments_(sceneType)).first;
    return it->second ? &*it->second : nullptr;
}

std::string GameChecker::knownEnvironments() const {
    std::string out;
    for (const storage::LevelsData& l : catalogue_.levelDataList) out += (out.empty() ? "" : ", ") + l.name;
    return out;
}

void GameChecker::checkLevelNumbers(const GameFolderContents& game, std::vector<std::string>& faults) const {
    for (const std::string& name : game.unnumberedLevelFiles)
        faults.push_back("the file " + name + " is named like a level of the game, but not with a level number as the "
                         "editor writes it; delete it or rename it like " +
                         GameFileNames::levelFile(game.uniqueId, 0, game.gameName));
    if (game.levels.empty()) {
        faults.push_back("the game has no level file; create level 0 in the editor and save the whole game");
        return;
    }
    // Level file names are the editor's own, so each number has one file.
    std::set<int> numbers;
    for (const LevelFileContents& level : game.levels) numbers.insert(level.level);
    // The return above ensures that the set has at least one element, which rbegin needs. The
    // highest number is present by definition, so the scan below stops before it.
    const int highest = *numbers.rbegin();
    // One line per run of missing numbers: a gap of many levels is one thing to change.
    for (int first = 0; first < highest; ++first) {
        if (numbers.count(first)) continue;
        // With files for levels 0, 4 and 6, first = 1 extends last to 3 and gives one line for
        // levels 1 to 3. Level 5 then gets a line of its own, because the run may not reach the
        // highest level.
        int last = first;
        while (last + 1 < highest && !numbers.count(last + 1)) ++last;
        const std::string upTo = " so the levels do not run from 0 to " + std::to_string(highest) + " without a gap; ";
        if (first == last) {
            faults.push_back(levelHead(first) + "the level is missing," + upTo + "create level " + std::to_string(first) +
                             " again or delete the levels above it");
        } else {
            faults.push_back("levels " + std::to_string(first) + " to " + std::to_string(last) + ": the levels are missing," +
                             upTo + "create them again or delete the levels above them");
        }
        // Skips the run just reported; the loop's own increment then moves on to the level after
        // it.
        first = last;
    }
}

// The tests run from the file to its contents, and each needs what the one before it established:
// readable entries, then a scene type, then a known environment, then at least one enemy. The
// first failure therefore ends the level with a single line, and only a level that passes them all
// has its enemies checked one by one.
void GameChecker::checkLevel(const LevelFileContents& level, std::vector<std::string>& faults) {
    const std::string head = levelHead(level.level);
    if (!level.readError.empty()) {
        faults.push_back(head + "the level file " + level.fileName + " cannot be read (" + level.readError +
                         "); open the level in the editor and save the whole game again");
        return;
    }
    const std::string sceneType = storage::sceneTypeOfEntries(level.entries);
    if (sceneType.empty()) {
        faults.push_back(head + "the level file names no environment (no SCENE_NAME_TYPE= entry); open the level "
                                "in the editor once and save the whole game again");
        return;
    }
    const EnvironmentFacts* facts = environment(sceneType);
    if (!facts) {
        faults.push_back(head + "the environment \"" + sceneType + "\" does not exist; create the level again on one of " +
                         knownEnvironments());
        return;
    }
    // checkEnemies loops over the records and would stay silent for a level without one, so that
    // case is reported here.
    if (enemyRecords(level.entries).empty()) {
        faults.push_back(head + "the level has no enemy, so it can never be won; place at least one enemy in the editor");
        return;
    }
    checkEnemies(level, *facts, faults);
}

// Two separate places matter for each record. The stored position is where the enemy stands, while
// the record's index among the level's enemy records selects the group its enemies spawn at.
// Removing or moving a record therefore changes the groups of the records behind it.
void GameChecker::checkEnemies(const LevelFileContents& level, const EnvironmentFacts& facts,
                               std::vector<std::string>& faults) const {
    const std::string head = levelHead(level.level);
    const std::vector<std::string> records = enemyRecords(level.entries);
    for (std::size_t k = 0; k < records.size(); ++k) {
        // The index counts unreadable records as well, so a bad record does not shift the groups
        // of those that follow.
        const int group = static_cast<int>(k);
        const std::string record = head + "enemy record " + std::to_string(k);
        const auto detail = play::getEnemyValue(records[k]);
        if (!detail) {
            faults.push_back(record + " cannot be read (it needs eight NAME=number fields); place that enemy again "
                                      "in the editor");
            continue;
        }
        // The catalogue is searched by the code written as text. An entry without a template
        // counts as missing, and the list of codes offered in the message leaves such entries out
        // too.
        const storage::UserEnemiesData* enemy = catalogue_.findEnemy(std::to_string(detail->enemyCode));
        if (!enemy || enemy->EnemyTemplate.empty()) {
            std::string codes;
            for (const storage::UserEnemiesData& e : catalogue_.userEnemiesData)
                if (!e.EnemyTemplate.empty()) codes += (codes.empty() ? "" : ", ") + e.EnemyCode;
            faults.push_back(record + " uses enemy code " + std::to_string(detail->enemyCode) +
                             ", which the catalogue lacks; choose one of the enemies the editor offers (codes " + codes +
                             ")");
        }
        // A position exists when it has a slot 0. A fault here, or an unknown enemy code above,
        // does not end the record, because the spawn count and group can be judged without either.
        if (!facts.hasPoint(detail->posOnScene, 0)) {
            faults.push_back(record + " stands on position " + std::to_string(detail->posOnScene) + ", which " +
                             facts.sceneName + " lacks; move it to a position from 0 to " +
                             std::to_string(facts.positions - 1));
        }
        // The slot checks below take the count as at least 1, so a smaller one ends the record
        // here.
        if (detail->toSpawnNumber < 1) {
            faults.push_back(record + " spawns " + std::to_string(detail->toSpawnNumber) +
                             " enemies; choose a number of enemies from 1 up");
            continue;
        }
        // The group number is the record index, so the environment also limits how many records a
        // level can have. Where groups run from 0 to 9, the eleventh record has index 10 and finds
        // no slots.
        const int slots = facts.slotsOf(group);
        if (slots == 0) {
            faults.push_back(record + " would spawn at group " + std::to_string(group) + ", which " + facts.sceneName +
                             " lacks (it has " + std::to_string(facts.positions) +
                             "); remove enemy records until at most " + std::to_string(facts.positions) + " remain");
            continue;
        }
        if (detail->toSpawnNumber > slots) {
            faults.push_back(record + " asks for " + std::to_string(detail->toSpawnNumber) + " enemies, but group " +
                             std::to_string(group) + " of " + facts.sceneName + " has places for " +
                             std::to_string(slots) + "; choose at most " + std::to_string(slots) + " enemies");
        }
        // Tests just the slots that the record can fill. A record asking for 5 enemies in a group
        // of 3 gets the line above, and then slots 0 to 2 are tested for a path.
        const int used = std::min(detail->toSpawnNumber, slots);
        for (int slot = 0; slot < used; ++slot) {
            const auto point = facts.reachable.find({group, slot});
            if (point != facts.reachable.end() && point->second) continue;
            faults.push_back(record + " spawns at group " + std::to_string(group) + " of " + facts.sceneName +
                             ", which the player cannot walk to from the start; remove that record or place the "
                             "level's enemies in another order");
            // One unreachable slot is enough to report the group; further slots would repeat the
            // same line.
            break;
        }
    }
}

void GameChecker::checkPackage(const GameFolderContents& game, std::vector<std::string>& faults) const {
    const std::string name = GameFileNames::gameWideFile(GameWide::Package, game.uniqueId, game.gameName);
    if (!game.packagePresent) {
        faults.push_back("the game package " + name + " is missing; " + kSaveAgain);
        return;
    }
    if (!game.package) {
        faults.push_back("the game package " + name + " cannot be read (" + game.packageError + "); " + kSaveAgain);
        return;
    }
    const GamePackage package(*game.package);
    const auto total = package.totalLevels();
    // Level files that could not be read are counted as well, since the folder contents keep them
    // with their read error.
    const int files = static_cast<int>(game.levels.size());
    if (!total) {
        faults.push_back("the game package holds no level count (" + std::string(GamePackageKeys::TotalLevels) + "); " +
                         kSaveAgain);
    } else if (*total != files) {
        faults.push_back("the game package holds " + std::to_string(*total) + " levels, but the folder has " +
                         std::to_string(files) + " level files; " + kSaveAgain);
    }
    for (std::string_view key : GamePackageKeys::Texts)
        if (!package.find(key)) faults.push_back("the game package lacks " + std::string(key) + "; " + kSaveAgain);

    // Holds the pairs of scene type and level number found in the files. The last loop looks up
    // the package's levels in it and adds the pairs it has reported.
    std::set<std::pair<std::string, int>> fileLevels;
    for (const LevelFileContents& level : game.levels) {
        if (!level.readError.empty()) continue;
        const std::string sceneType = storage::sceneTypeOfEntries(level.entries);
        fileLevels.insert({sceneType, level.level});
        // Scene type and number together identify a level. If level 2 was made again on another
        // environment, the lookup under the new pair finds nothing and the loop below reports the
        // old pair, so the change gives two lines.
        const std::vector<std::string> held = package.levelEntries(sceneType, level.level);
        if (held.empty()) {
            faults.push_back(levelHead(level.level) + "the game package does not hold this level; " + kSaveAgain);
        } else if (held != level.entries) {
            // The entries are compared as ordered lists, so a changed order alone also counts as a
            // difference.
            faults.push_back(levelHead(level.level) + "the level changed after the game was last saved, so the package "
                                                      "holds an older copy; " + kSaveAgain);
        }
    }
    for (const storage::PackageLevel& held : package.levels()) {
        if (fileLevels.count({held.sceneType, held.level})) continue;
        fileLevels.insert({held.sceneType, held.level});  // one line per level, not per entry
        faults.push_back(levelHead(held.level) + "the game package holds a " + held.sceneType +
                         " level that no level file has; " + kSaveAgain);
    }
}

void GameChecker::checkIcon(const GameFolderContents& game, std::vector<std::string>& faults) const {
    // The icon code is optional: an icon file that is missing or could not be read adds no line.
    if (!game.iconCode) return;
    // The code is the raw text of a file, so a line break at its end has to go before it is read
    // as a number.
    const std::string code = trimmed(*game.iconCode);
    const auto number = storage::NameFields::plainNumber(code);
    const int builtIns = static_cast<int>(catalogue_.defaultIconTextures.size());
    const std::string choices = "the built-in icons are 0 to " + std::to_string(builtIns - 1) + ", the custom icon " +
                                std::to_string(kCustomIconCode);
    // The custom code is matched before the range test, which could otherwise reject it. With 12
    // built-in icons, codes 0 to 11 pass, 12 is reported as selecting no icon, and 100 passes if
    // the player's icon file is there.
    if (!number) {
        faults.push_back("the icon code \"" + code + "\" is not a number (" + choices +
                         "); choose the game's icon again in the save panel");
    } else if (*number == kCustomIconCode) {
        if (!game.hasPlayerIcon)
            faults.push_back("the icon code 100 selects the custom icon, but " + std::string(GameFileNames::kPlayerIcon) +
                             " is missing; import the icon picture again or choose a built-in icon in the save panel");
    } else if (*number >= builtIns) {
        faults.push_back("the icon code " + code + " selects no icon (" + choices +
                         "); choose the game's icon again in the save panel");
    }
}

}  // namespace forgeon::scenes::check
