/*
 * Flattens a game's levels and texts into one ordered dictionary, and finds them again by taking
 * the keys apart. build asks its source for each level and names the keys after the scene type
 * found in that level's own entries. levels() recovers type and number pairs from those keys, and
 * levelEntries() takes such a pair to collect the values. read and write move the same dictionary
 * through StorageCommon.
 */
#include "storage/formats/GamePackage.h"

#include "storage/GameFileNames.h"
#include "storage/StorageCommon.h"
#include "storage/formats/LevelFileKeys.h"
#include "storage/formats/NameFields.h"

namespace forgeon::storage {

// ("FOREST", 7) gives "FOREST_LEVEL_DATA_7_". build and levelEntries both take the prefix from
// here, so what one stores the other finds.
std::string GamePackageKeys::levelKeyPrefix(std::string_view sceneType, int level) {
    std::string out(sceneType);
    out += LevelData;
    out += std::to_string(level);
    out += '_';
    return out;
}

std::string GamePackageKeys::sceneTypeOfLevel(const OrderedDictionary& entries, int level) {
    // The type is what is being looked for, so the key part starts at "_LEVEL_DATA_" and matches a
    // level of any type; the first scene-type entry in package order decides.
    const std::string keyPart = std::string(LevelData) + std::to_string(level) + "_";
    for (const auto& [key, value] : entries) {
        if (key.find(keyPart) == std::string::npos) continue;
        if (value.find(LevelFileKeys::SceneType) == std::string::npos) continue;
        const auto first = value.find('=');
        const auto second = value.find('=', first + 1);
        // "SCENE_NAME_TYPE=FOREST" has its "=" at 15 and no second one, so the rest from 16 is
        // taken. The first "=" is sure to exist, because the marker just found ends with one.
        return value.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
    return {};
}

std::string sceneTypeOfEntries(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries)
        if (entry.find(LevelFileKeys::SceneType) != std::string::npos) return NameFields::valueAfterFirst(entry);
    return {};
}

std::optional<std::string> introLevelOfEntry(std::string_view entry) {
    // Field 3 of the entry split at "_", then the part before its first "=".
    std::string field3 = NameFields::field(entry, '_', 3);
    // "LEVEL_INTRO_CODE_4=Hello_you" has "4=Hello" as field 3, which gives "4". The text being cut
    // at its own "_" does no harm, since only the part before "=" is used. An "=" at 0 means the
    // number is empty.
    const std::size_t eq = field3.find('=');
    if (eq == std::string::npos || eq == 0) return std::nullopt;
    return field3.substr(0, eq);
}

GamePackage GamePackage::build(const GamePackageSources& sources) {
    PackageEntries out;
    for (int level = 0; level < sources.totalLevels; ++level) {
        auto entries = sources.levelEntries ? sources.levelEntries(level) : std::nullopt;
        // A level without entries leaves a gap: the later levels keep their numbers, and the
        // stored total still counts it.
        if (!entries) continue;
        const std::string prefix = GamePackageKeys::levelKeyPrefix(sceneTypeOfEntries(*entries), level);
        for (std::size_t j = 0; j < entries->size(); ++j) out.put(prefix + std::to_string(j), (*entries)[j]);
    }
    // Keys and texts are paired by index alone, so both arrays must keep the same order.
    for (std::size_t i = 0; i < GamePackageKeys::Texts.size(); ++i)
        out.put(std::string(GamePackageKeys::Texts[i]), sources.texts[i].value_or("false"));
    if (sources.introEntries) {
        for (const std::string& entry : *sources.introEntries) {
            if (entry.rfind(LevelFileKeys::IntroPrefix, 0) != 0) continue;
            auto level = introLevelOfEntry(entry);
            if (!level) continue;
            // A second introduction for the same level replaces the text of the first but keeps
            // its place.
            out.put(std::string(GamePackageKeys::IntroPrefix) + *level, NameFields::valueAfterFirst(entry));
        }
    }
    out.put(std::string(GamePackageKeys::TotalLevels), std::to_string(sources.totalLevels));
    return GamePackage(std::move(out));
}

std::vector<PackageLevel> GamePackage::levels() const {
    std::vector<PackageLevel> out;
    for (const auto& [key, value] : entries_) {
        // "<type>_LEVEL_DATA_<level>_<index>": the type may hold no "_LEVEL_DATA_" of its own.
        const std::size_t at = key.find(GamePackageKeys::LevelData);
        if (at == std::string::npos) continue;
        // "FOREST_LEVEL_DATA_7_12" has the marker at 6, so rest is "7_12" and cut is 1: level 7,
        // entry 12.
        const std::string_view rest = std::string_view(key).substr(at + GamePackageKeys::LevelData.size());
        const std::size_t cut = rest.find('_');
        if (cut == std::string_view::npos || !NameFields::plainNumber(rest.substr(cut + 1))) continue;
        const auto level = NameFields::plainNumber(rest.substr(0, cut));
        // Only the number as the editor writes it ("7", never "07"): levelEntries finds a level by
        // that form, so a key in any other spelling would list a level without entries.
        if (!level || rest.substr(0, cut) != std::to_string(*level)) continue;
        // Each entry of a level yields the same pair, so only the first is kept, and the order is
        // that of the levels' first keys.
        PackageLevel found{key.substr(0, at), *level};
        if (std::find(out.begin(), out.end(), found) == out.end()) out.push_back(std::move(found));
    }
    return out;
}

std::vector<std::string> GamePackage::levelEntries(std::string_view sceneType, int level) const {
    const std::string prefix = GamePackageKeys::levelKeyPrefix(sceneType, level);
    std::vector<std::string> out;
    for (const auto& [key, value] : entries_)
        if (key.find(prefix) != std::string::npos) out.push_back(value);
    return out;
}

std::optional<int> GamePackage::totalLevels() const {
    const std::string* value = find(GamePackageKeys::TotalLevels);
    return value ? NameFields::plainNumber(*value) : std::nullopt;
}

engine::Result<GamePackage> GamePackage::read(std::string_view fileName) {
    auto dictionary = StorageCommon::ReadDictionaryFromFile(fileName);
    // Only a storage error fails here. The keys are not checked, so a dictionary without levels or
    // a level count still reads as a package, and callers must handle an empty levels() or
    // totalLevels().
    if (!dictionary) return engine::Result<GamePackage>::failure(dictionary.error());
    return GamePackage(std::move(*dictionary));
}

engine::Result<GamePackage> GamePackage::readGame(std::string_view identifier, std::string_view gameName) {
    return read(GameFileNames::gameWideFile(GameFileNames::GameWide::Package, identifier, gameName));
}

engine::Status GamePackage::write(std::string_view fileName) const {
    return StorageCommon::WriteDictionaryToFile(entries_, fileName);
}

bool GamePackage::isCurrentWithLevelFiles(std::string_view packageFileName) {
    auto package = StorageCommon::dataPath(packageFileName);
    std::error_code ec;
    // The error-code forms report trouble through ec instead of throwing, and any such trouble
    // answers false, as if the package were out of date.
    if (!package.ok() || !std::filesystem::exists(*package, ec)) return false;
    const auto packageTime = std::filesystem::last_write_time(*package, ec);
    if (ec) return false;
    for (const std::string& level : StorageCommon::getAllSavedGameLevelFiles()) {
        const auto levelTime = std::filesystem::last_write_time(level, ec);
        // Equal times count as current; only a level file strictly newer than the package makes it
        // stale. With no level files the answer is true.
        if (ec || levelTime > packageTime) return false;
    }
    return true;
}

}  // namespace forgeon::storage
