#pragma once
// A saved game written file by file into a folder, as the editor leaves it in the data folder:
// level files, the package built from them, the game-wide texts and the icon. Tests change one
// thing and look at what the checker or the builder says about it.

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "storage/DictionaryCodec.h"
#include "storage/GameFileNames.h"
#include "storage/StorageCommon.h"
#include "storage/formats/EnemySpawnRecord.h"
#include "storage/formats/GamePackage.h"

namespace checktest {

using GameWide = forgeon::storage::GameFileNames::GameWide;

inline constexpr const char* kUid = "abcdefghijk1";
inline constexpr const char* kGame = "Zombies";

// An enemy record as the editor writes it.
inline std::string enemy(int position, int spawnNumber, int enemyCode, int level) {
    forgeon::storage::EnemySpawnValues v;
    v.position = position;
    v.resurrectTimes = 1;
    v.spawnNumber = spawnNumber;
    v.huntAtMeter = 30;
    v.startShootAtMeter = 10;
    v.enemyCode = enemyCode;
    v.enemyType = enemyCode >= 3 ? 1 : 0;
    v.level = level;
    return forgeon::storage::buildEnemyRecord(v);
}

// The entries of a level on `sceneType` with the given enemy records after the editor's first ones.
inline std::vector<std::string> levelEntries(const std::string& sceneType, const std::vector<std::string>& records) {
    std::vector<std::string> out = {"LEVEL_LIGHT_COLOR=FFF2D9FF", "LEVEL_ENVIRONMENT_COLOR=8C7F66FF", "USE_SKY_FOR_LEVEL=0",
                                    "SCENE_NAME_TYPE=" + sceneType, "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=1"};
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

struct SavedGame {
    std::filesystem::path folder;
    std::map<int, std::vector<std::string>> levels;
    std::optional<std::string> description = std::string("Two levels of zombies.\n");
    std::optional<std::string> webUrl = std::string("https://example.org/zombies?lang=en\n");
    std::optional<std::string> iconCode = std::string("3\n");
    std::optional<std::vector<std::string>> intro = std::vector<std::string>{"LEVEL_INTRO_CODE_0=Find the way out"};
    bool playerIcon = false;

    // The sound two-level game: a forest level with two groups, a volcano level with one.
    static SavedGame twoLevels(const std::filesystem::path& folder) {
        SavedGame g;
        g.folder = folder;
        g.levels[0] = levelEntries("FOREST", {enemy(0, 2, 0, 0), enemy(3, 1, 1, 0)});
        g.levels[1] = levelEntries("VOLCANO", {enemy(7, 5, 3, 1)});
        return g;
    }

    std::string file(GameWide kind) const { return forgeon::storage::GameFileNames::gameWideFile(kind, kUid, kGame); }
    std::filesystem::path path(GameWide kind) const { return folder / file(kind); }
    std::filesystem::path levelPath(int level) const {
        return folder / forgeon::storage::GameFileNames::levelFile(kUid, level, kGame);
    }

    static void put(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    void writeLevel(int level) const {
        put(levelPath(level), forgeon::storage::StorageCommon::joinLines(levels.at(level)));
    }

    // The package as the editor's save writes it from the levels as they stand.
    void writePackage() const {
        forgeon::storage::GamePackageSources s;
        s.totalLevels = static_cast<int>(levels.size());
        s.levelEntries = [this](int level) -> std::optional<std::vector<std::string>> {
            auto it = levels.find(level);
            if (it == levels.end()) return std::nullopt;
            return it->second;
        };
        s.texts[0] = description;
        s.texts[1] = webUrl;
        s.introEntries = intro;
        const auto package = forgeon::storage::GamePackage::build(s);
        put(path(GameWide::Package), forgeon::storage::DictionaryCodec::encode(package.entries()));
    }

    // Every file of the game.
    void write() const {
        for (const auto& [level, entries] : levels) writeLevel(level);
        if (description) put(path(GameWide::Description), *description);
        if (webUrl) put(path(GameWide::WebUrl), *webUrl);
        if (iconCode) put(path(GameWide::IconCode), *iconCode);
        if (intro) put(path(GameWide::LevelsIntro), forgeon::storage::StorageCommon::joinLines(*intro));
        if (playerIcon) put(folder / "playerIcon.png", "\x89PNG\r\n\x1a\n");
        writePackage();
    }
};

}  // namespace checktest
