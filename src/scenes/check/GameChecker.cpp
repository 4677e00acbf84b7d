/*
 * Judges one saved game and gathers what is wrong as caption-and-argument pairs, which turn into
 * English text only at the outer call. The folder is read once into a plain record; the numbering,
 * package and icon passes and then a pass per level read that record and append to one shared
 * list, so the output follows the order of the passes. A pass returns early when its later tests
 * would have nothing to work on. The only state that changes between calls is the store of probed
 * environments, so repeated checks on one checker reuse them.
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

using ui::Caption;

// Lies outside the run of built-in icon indices and is tested before their range. The text of
// kIconMissingPicture spells this number out, so the two must change together.
constexpr int kCustomIconCode = 100;

// The fault lines; each names the level, the file or the code it is about and what to change.
constexpr Caption kNoGame{"CheckNoGame",
    "the folder holds no game {0} of {1} (no level file, no package {2}); create its levels and save the "
    "whole game in the editor"};
constexpr Caption kUnnumberedFile{"CheckUnnumberedFile",
    "the file {0} is named like a level of the game, but not with a level number as the editor writes it; "
    "delete it or rename it like {1}"};
constexpr Caption kNoLevelFile{"CheckNoLevelFile",
    "the game has no level file; create level 0 in the editor and save the whole game"};
// The missing number fills both {0} places; {1} is the highest level found, not the number of
// levels.
constexpr Caption kLevelMissing{"CheckLevelMissing",
    "level {0}: the level is missing, so the levels do not run from 0 to {1} without a gap; create level "
    "{0} again or delete the levels above it"};
constexpr Caption kLevelsMissing{"CheckLevelsMissing",
    "levels {0} to {1}: the levels are missing, so the levels do not run from 0 to {2} without a gap; "
    "create them again or delete the levels above them"};
constexpr Caption kLevelUnreadable{"CheckLevelUnreadable",
    "level {0}: the level file {1} cannot be read ({2}); open the level in the editor and save the whole "
    "game again"};
constexpr Caption kNoEnvironmentEntry{"CheckNoEnvironmentEntry",
    "level {0}: the level file names no environment (no SCENE_NAME_TYPE= entry); open the level in the "
    "editor once and save the whole game again"};
constexpr Caption kUnknownEnvironment{"CheckUnknownEnvironment",
    "level {0}: the environment \"{1}\" does not exist; create the level again on one of {2}"};
constexpr Caption kNoEnemy{"CheckNoEnemy",
    "level {0}: the level has no enemy, so it can never be won; place at least one enemy in the editor"};
// The record number in this and the following enemy lines counts enemy records only, from 0, not
// all entries of the level file.
constexpr Caption kEnemyUnreadable{"CheckEnemyUnreadable",
    "level {0}: enemy record {1} cannot be read (it needs eight NAME=number fields); place that enemy "
    "again in the editor"};
constexpr Caption kEnemyUnknown{"CheckEnemyUnknown",
    "level {0}: enemy record {1} uses enemy code {2}, which the catalogue lacks; choose one of the "
    "enemies the editor offers (codes {3})"};
constexpr Caption kEnemyNoPosition{"CheckEnemyNoPosition",
    "level {0}: enemy record {1} stands on position {2}, which {3} lacks; move it to a position from 0 to "
    "{4}"};
constexpr Caption kEnemyNoneSpawned{"CheckEnemyNoneSpawned",
    "level {0}: enemy record {1} spawns {2} enemies; choose a number of enemies from 1 up"};
// The last argument, the number of places, is used twice: as what the position offers and as the
// limit to choose.
constexpr Caption kEnemyTooMany{"CheckEnemyTooMany",
    "level {0}: enemy record {1} asks for {2} enemies, but position {3} of {4} has places for {5}; choose "
    "at most {5} enemies"};
constexpr Caption kEnemyUnreachable{"CheckEnemyUnreachable",
    "level {0}: enemy record {1} spawns at position {2} of {3}, which the player cannot walk to from the "
    "start; move that enemy to another position"};
constexpr Caption kPackageMissing{"CheckPackageMissing",
    "the game package {0} is missing; save the whole game again in the editor's save panel"};
constexpr Caption kPackageUnreadable{"CheckPackageUnreadable",
    "the game package {0} cannot be read ({1}); save the whole game again in the editor's save panel"};
constexpr Caption kPackageNoCount{"CheckPackageNoCount",
    "the game package holds no level count ({0}); save the whole game again in the editor's save panel"};
constexpr Caption kPackageCount{"CheckPackageCount",
    "the game package holds {0} levels, but the folder has {1} level files; save the whole game again in "
    "the editor's save panel"};
constexpr Caption kPackageLacks{"CheckPackageLacks",
    "the game package lacks {0}; save the whole game again in the editor's save panel"};
constexpr Caption kPackageNoLevel{"CheckPackageNoLevel",
    "level {0}: the game package does not hold this level; save the whole game again in the editor's save "
    "panel"};
constexpr Caption kPackageOlder{"CheckPackageOlder",
    "level {0}: the level changed after the game was last saved, so the package holds an older copy; save "
    "the whole game again in the editor's save panel"};
// The {1} before the word "level" is the scene type under which the package stores it.
constexpr Caption kPackageExtraLevel{"CheckPackageExtraLevel",
    "level {0}: the game package holds a {1} level that no level file has; save the whole game again in "
    "the editor's save panel"};
constexpr Caption kIconNotNumber{"CheckIconNotNumber",
    "the icon code \"{0}\" is not a number (the built-in icons are 0 to {1}, the custom icon {2}); choose "
    "the game's icon again in the save panel"};
constexpr Caption kIconMissingPicture{"CheckIconMissingPicture",
    "the icon code 100 selects the custom icon, but {0} is missing; import the icon picture again or "
    "choose a built-in icon in the save panel"};
constexpr Caption kIconNone{"CheckIconNone",
    "the icon code {0} selects no icon (the built-in icons are 0 to {1}, the custom icon {2}); choose the "
    "game's icon again in the save panel"};

std::string number(long long n) { return std::to_string(n); }

// Narrows the view from both ends and copies only what is left, so " 7\r\n" gives "7" and a text
// of blanks alone gives an empty string.
std::string trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// The level's enemy records in stored order (the fault lines count them from 0 in that order).
std::vector<std::string> enemyRecords(const std::vector<std::string>& entries) {
    std::vector<std::string> out;
    // The head may stand anywhere in the entry, not just at its start. Stored order has to survive
    // here, because checkEnemies derives the spawn group from a record's index in this list.
    for (const std::string& entry : entries)
        if (entry.find(storage::kEnemyRecordHead) != std::string::npos) out.push_back(entry);
    return out;
}

}  // namespace

// Nothing is probed here; the source is first called when a level names an environment, so a game
// with no readable level builds no world.
GameChecker::GameChecker(storage::GameDataScriptable catalogue, EnvironmentSource environments)
    : catalogue_(std::move(catalogue)), environments_(std::move(environments)) {}

std::vector<std::string> GameChecker::check(const std::filesystem::path& folder) {
    FoundGame found = GameFolder::findGame(folder);
    // Without exactly one game there is no identifier to check against, so the search's own fault
    // becomes the whole answer.
    if (!found.fault.empty()) return {found.fault};
    return check(folder, found.uniqueId, found.gameName);
}

std::vector<std::string> GameChecker::check(const std::filesystem::path& folder, const std::string& uniqueId,
                                            const std::string& gameName) {
    std::vector<std::string> lines;
    // Text is made only here; callers that need the captions and arguments themselves use
    // faults().
    for (const CheckFault& fault : faults(folder, uniqueId, gameName)) lines.push_back(fault.english());
    return lines;
}

std::vector<CheckFault> GameChecker::faults(const std::filesystem::path& folder, const std::string& uniqueId,
                                            const std::string& gameName) {
    const GameFolderContents game = GameFolder::read(folder, uniqueId, gameName);
    std::vector<CheckFault> faults;
    // With neither levels nor a package, one line replaces the separate ones about missing levels
    // and a missing package. If either exists, every pass runs.
    if (game.levels.empty() && !game.packagePresent) {
        faults.push_back(
            {kNoGame, {gameName, uniqueId, GameFileNames::gameWideFile(GameWide::Package, uniqueId, gameName)}});
        return faults;
    }
    checkLevelNumbers(game, faults);
    checkPackage(game, faults);
    checkIcon(game, faults);
    for (const LevelFileContents& level : game.levels) checkLevel(level, faults);
    return faults;
}

// Looks the code up in the store and probes only on a miss. An unknown code is stored as an empty
// optional, so it is not probed again either, and gives null. The pointer stays good while other
// environments are added, because std::map does not move its elements.
const EnvironmentFacts* GameChecker::environment(const std::string& sceneType) {
    auto it = probed_.find(sceneType);
    if (it == probed_.end()) it = probed_.emplace(sceneType, environments_(sceneType)).first;
    return it->second ? &*it->second : nullptr;
}

// Joins the catalogue's level names with ", " for the fault text; it reads the catalogue only and
// probes nothing.
std::string GameChecker::knownEnvironments() const {
    std::string out;
    for (const storage::LevelsData& l : catalogue_.levelDataList) out += (out.empty() ? "" : ", ") + l.name;
    return out;
}

void GameChecker::checkLevelNumbers(const GameFolderContents& game, std::vector<CheckFault>& faults) const {
    // The name for level 0 serves as the pattern to copy; it is not a claim that the file is level
    // 0.
    for (const std::string& name : game.unnumberedLevelFiles)
        faults.push_back({kUnnumberedFile, {name, GameFileNames::levelFile(game.uniqueId, 0, game.gameName)}});
    // This return also protects the search for the highest number below, which needs a non-empty
    // set.
    if (game.levels.empty()) {
        faults.push_back({kNoLevelFile, {}});
        return;
    }
    // Level file names are the editor's own, so each number has one file.
    std::set<int> numbers;
    for (const LevelFileContents& level : game.levels) numbers.insert(level.level);
    // The set is sorted, so its last element is the highest level.
    const int highest = *numbers.rbegin();
    // One line per run of missing numbers: a gap of many levels is one thing to change.
    for (int first = 0; first < highest; ++first) {
        if (numbers.count(first)) continue;
        // Stretches the run while the next number is missing too. With levels 0, 3 and 5, first =
        // 1 grows to last = 2 and gives "levels 1 to 2"; 4 then gets a line of its own. The
        // highest level exists, so a run ends before it.
        int last = first;
        while (last + 1 < highest && !numbers.count(last + 1)) ++last;
        if (first == last) {
            faults.push_back({kLevelMissing, {number(first), number(highest)}});
        } else {
            faults.push_back({kLevelsMissing, {number(first), number(last), number(highest)}});
        }
        // Continues after the run; otherwise 2 in the example above would be reported a second
        // time.
        first = last;
    }
}

// The tests build on each other: entries must be read before a scene type can be found, and the
// scene type must be known before enemies can be placed. So the first failure ends the level's
// check with one line. Not const, because the lookup may add to the probed environments.
void GameChecker::checkLevel(const LevelFileContents& level, std::vector<CheckFault>& faults) {
    const std::string head = number(level.level);
    if (!level.readError.empty()) {
        faults.push_back({kLevelUnreadable, {head, level.fileName, level.readError}});
        return;
    }
    const std::string sceneType = storage::sceneTypeOfEntries(level.entries);
    if (sceneType.empty()) {
        faults.push_back({kNoEnvironmentEntry, {head}});
        return;
    }
    const EnvironmentFacts* facts = environment(sceneType);
    if (!facts) {
        faults.push_back({kUnknownEnvironment, {head, sceneType, knownEnvironments()}});
        return;
    }
    // Caught here because checkEnemies loops over the records and would report nothing for a level
    // without any.
    if (enemyRecords(level.entries).empty()) {
        faults.push_back({kNoEnemy, {head}});
        return;
    }
    checkEnemies(level, *facts, faults);
}

// Checks each record by itself, so a bad one does not hide the faults of those after it. The index
// k does double duty: it names the record in the lines and helps to determine its spawn group.
void GameChecker::checkEnemies(const LevelFileContents& level, const EnvironmentFacts& facts,
                               std::vector<CheckFault>& faults) const {
    const std::string head = number(level.level);
    const std::vector<std::string> records = enemyRecords(level.entries);
    for (std::size_t k = 0; k < records.size(); ++k) {
        const std::string record = std::to_string(k);
        const auto detail = play::getEnemyValue(records[k]);
        if (!detail) {
            faults.push_back({kEnemyUnreadable, {head, record}});
            continue;
        }
        const storage::UserEnemiesData* enemy = catalogue_.findEnemy(std::to_string(detail->enemyCode));
        // A catalogue entry with an empty template counts as unknown, and the list of codes below
        // leaves such entries out as well. There is no continue here: the position and the number
        // do not depend on the enemy's kind, so one record can give several lines.
        if (!enemy || enemy->EnemyTemplate.empty()) {
            std::string codes;
            for (const storage::UserEnemiesData& e : catalogue_.userEnemiesData)
                if (!e.EnemyTemplate.empty()) codes += (codes.empty() ? "" : ", ") + e.EnemyCode;
            faults.push_back({kEnemyUnknown, {head, record, number(detail->enemyCode), codes}});
        }
        const int group = play::spawnGroupOf(*detail, static_cast<int>(k));
        // Slot 0 stands for the whole position: without it the group counts as missing, and the
        // slot tests below are skipped.
        if (!facts.hasPoint(group, 0)) {
            faults.push_back(
                {kEnemyNoPosition, {head, record, number(detail->posOnScene), facts.sceneName, number(facts.positions - 1)}});
            continue;
        }
        // Must come before the walk test, whose loop would run zero times for such a number and
        // say nothing.
        if (detail->toSpawnNumber < 1) {
            faults.push_back({kEnemyNoneSpawned, {head, record, number(detail->toSpawnNumber)}});
            continue;
        }
        const int slots = facts.slotsOf(group);
        // Asking for too many does not end the record's check; the slots that do exist are still
        // tested for a path.
        if (detail->toSpawnNumber > slots) {
            faults.push_back({kEnemyTooMany,
                              {head, record, number(detail->toSpawnNumber), number(group), facts.sceneName, number(slots)}});
        }
        // Only slots that would be filled matter. For 5 enemies on 3 slots this gives 3, so slots
        // 0 to 2 are tested; for 2 enemies on 3 slots, slot 2 may be out of reach without a fault.
        const int used = std::min(detail->toSpawnNumber, slots);
        for (int slot = 0; slot < used; ++slot) {
            const auto point = facts.reachable.find({group, slot});
            if (point != facts.reachable.end() && point->second) continue;
            faults.push_back({kEnemyUnreachable, {head, record, number(group), facts.sceneName}});
            // The line names the position and not the slot, so one unreachable slot is enough.
            break;
        }
    }
}

void GameChecker::checkPackage(const GameFolderContents& game, std::vector<CheckFault>& faults) const {
    const std::string name = GameFileNames::gameWideFile(GameWide::Package, game.uniqueId, game.gameName);
    if (!game.packagePresent) {
        faults.push_back({kPackageMissing, {name}});
        return;
    }
    // The file is there but gave no dictionary, so the reader's error text is passed on.
    if (!game.package) {
        faults.push_back({kPackageUnreadable, {name, game.packageError}});
        return;
    }
    const GamePackage package(*game.package);
    const auto total = package.totalLevels();
    // Counts every numbered level file, including those that could not be read.
    const int files = static_cast<int>(game.levels.size());
    if (!total) {
        faults.push_back({kPackageNoCount, {std::string(GamePackageKeys::TotalLevels)}});
    } else if (*total != files) {
        faults.push_back({kPackageCount, {number(*total), number(files)}});
    }
    for (std::string_view key : GamePackageKeys::Texts)
        if (!package.find(key)) faults.push_back({kPackageLacks, {std::string(key)}});

    // Collects scene type and number of each level file that was read, for the reverse comparison
    // at the end.
    std::set<std::pair<std::string, int>> fileLevels;
    for (const LevelFileContents& level : game.levels) {
        // An unreadable file has no entries to compare, and checkLevel reports it.
        if (!level.readError.empty()) continue;
        const std::string sceneType = storage::sceneTypeOfEntries(level.entries);
        fileLevels.insert({sceneType, level.level});
        const std::vector<std::string> held = package.levelEntries(sceneType, level.level);
        if (held.empty()) {
            // An empty result is taken as the level not being held. Otherwise the entries are
            // compared as whole lists, so a different order counts as a change just like a
            // different text.
            faults.push_back({kPackageNoLevel, {number(level.level)}});
        } else if (held != level.entries) {
            faults.push_back({kPackageOlder, {number(level.level)}});
        }
    }
    for (const storage::PackageLevel& held : package.levels()) {
        // The key is the pair, not the number alone: a level 2 stored under another scene type
        // than the file's level 2 is still reported as extra.
        if (fileLevels.count({held.sceneType, held.level})) continue;
        fileLevels.insert({held.sceneType, held.level});  // one line per level, not per entry
        faults.push_back({kPackageExtraLevel, {number(held.level), held.sceneType}});
    }
}

void GameChecker::checkIcon(const GameFolderContents& game, std::vector<CheckFault>& faults) const {
    // A game without an icon code is no fault, so the pass ends silently.
    if (!game.iconCode) return;
    const std::string code = trimmed(*game.iconCode);
    const auto chosen = storage::NameFields::plainNumber(code);
    const int builtIns = static_cast<int>(catalogue_.defaultIconTextures.size());
    // Built-in codes are indices into the texture list, so with 12 textures the last valid one is
    // 11 and 12 is already refused below.
    const std::string lastBuiltIn = number(builtIns - 1), custom = number(kCustomIconCode);
    if (!chosen) {
        faults.push_back({kIconNotNumber, {code, lastBuiltIn, custom}});
    } else if (*chosen == kCustomIconCode) {
        if (!game.hasPlayerIcon) faults.push_back({kIconMissingPicture, {std::string(GameFileNames::kPlayerIcon)}});
    } else if (*chosen >= builtIns) {
        faults.push_back({kIconNone, {code, lastBuiltIn, custom}});
    }
}

}  // namespace forgeon::scenes::check
