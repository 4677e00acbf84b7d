/*
 * Builds a package's ordered entries from level lists, game-wide texts and introductions, and
 * picks one level's entries out again. Levels come first, then the texts, the introductions and
 * the total. Building and picking both use levelKeyPrefix(), so the key form is defined once.
 */
#include "editor/GamePackageLayout.h"

namespace forgeon::editor {

// "A=B=C" and "A=B" both give "B"; a line without the separator gives an empty string.
std::string valueBetweenFirstSeparators(std::string_view line, char separator) {
  const std::size_t first = line.find(separator);
  if (first == std::string_view::npos) return {};
  std::string_view rest = line.substr(first + 1);
  return std::string(rest.substr(0, rest.find(separator)));
}

std::string sceneTypeOfEntries(const std::vector<std::string>& entries) {
  for (const std::string& entry : entries)
    if (entry.find(kSceneTypeEntryKey) != std::string::npos)
      return valueBetweenFirstSeparators(entry);
  return {};
}

// The closing "_" keeps level 1 ("FOREST_LEVEL_DATA_1_") apart from level 10.
std::string levelKeyPrefix(std::string_view sceneType, int level) {
  std::string out(sceneType);
  out += "_LEVEL_DATA_";
  out += std::to_string(level);
  out += '_';
  return out;
}

// "LEVEL_INTRO_CODE_3=Hello" has "3=Hello" after its third "_", which gives "3". The part is not
// checked to be digits.
std::optional<std::string> introLevelOfEntry(std::string_view entry) {
  // Field 3 of the entry split at "_", then the part before its first "=".
  std::size_t start = 0;
  for (int field = 0; field < 3; ++field) {
    const std::size_t at = entry.find('_', start);
    if (at == std::string_view::npos) return std::nullopt;
    start = at + 1;
  }
  std::string_view field3 = entry.substr(start);
  field3 = field3.substr(0, field3.find('_'));
  const std::size_t eq = field3.find('=');
  if (eq == std::string_view::npos || eq == 0) return std::nullopt;
  return std::string(field3.substr(0, eq));
}

PackageEntries buildGamePackage(const GamePackageSources& sources) {
  PackageEntries out;
  for (int level = 0; level < sources.totalLevels; ++level) {
    auto entries = sources.levelEntries ? sources.levelEntries(level) : std::nullopt;
    // A level without entries to read is skipped but still counted in the total written at the
    // end.
    if (!entries) continue;
    const std::string prefix = levelKeyPrefix(sceneTypeOfEntries(*entries), level);
    for (std::size_t j = 0; j < entries->size(); ++j)
      out.put(prefix + std::to_string(j), (*entries)[j]);
  }
  for (std::size_t i = 0; i < kPackageTextKeys.size(); ++i)
    out.put(std::string(kPackageTextKeys[i]), sources.texts[i].value_or("false"));
  if (sources.introEntries) {
    for (const std::string& entry : *sources.introEntries) {
      // rfind() limited to position 0 tests the start of the entry only, without searching the
      // rest.
      if (entry.rfind(kIntroEntryPrefix, 0) != 0) continue;
      auto level = introLevelOfEntry(entry);
      if (!level) continue;
      // A second introduction for the same level replaces the first one's value and keeps its
      // place.
      out.put(std::string(kPackageIntroKeyPrefix) + *level, valueBetweenFirstSeparators(entry));
    }
  }
  out.put(std::string(kPackageTotalLevelsKey), std::to_string(sources.totalLevels));
  return out;
}

std::vector<std::string> levelEntriesFromPackage(const PackageEntries& package,
                                                 std::string_view sceneType, int level) {
  const std::string prefix = levelKeyPrefix(sceneType, level);
  std::vector<std::string> out;
  for (const auto& [key, value] : package.entries())
    if (key.find(prefix) != std::string::npos) out.push_back(value);
  return out;
}

}  // namespace forgeon::editor
