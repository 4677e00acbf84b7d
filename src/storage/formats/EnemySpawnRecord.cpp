/*
 * Builds, searches and takes apart the text line that stores one enemy, and translates drop-down
 * positions into the numbers such a line can hold. Writing joins name=value pairs with "@" after a
 * fixed head; reading splits at the same characters, so both sides depend on the same separators.
 */
#include "storage/formats/EnemySpawnRecord.h"

#include <array>

#include "storage/formats/NameFields.h"

namespace forgeon::storage {
namespace {

// Paired by index with the values array in buildEnemyRecord, so a name moved here must be moved
// there too.
constexpr std::array<std::string_view, 8> kFieldNames = {
    "POS_ON_SCENE", "RESURRECT_TIMES", "SPAWN_NUMBER", "HUNT_AT_METER",
    "START_SHOOT_AT_METER", "ENEMY_CODE", "ENEMY_TYPE", "LEVEL"};

struct DropdownRow {
  std::string_view name;
  std::vector<int> values;
};

const std::vector<DropdownRow>& dropdownRows() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<DropdownRow> rows = {
      {"DropdownHowManyEnemyWave", {1, 2, 3, 5}},
      {"DropdownResurrectTimes", {0, 1, 2, 5}},
      {"DropdownHuntAtMeter", {0, 30, 60, 100}},
      {"DropdownStartShootAtMeter", {2, 10, 20, 50, 100}},
  };
  return rows;
}

}  // namespace

std::string buildEnemyRecord(const EnemySpawnValues& v) {
  const std::array<int, 8> values = {v.position,          v.resurrectTimes, v.spawnNumber,
                                     v.huntAtMeter,       v.startShootAtMeter, v.enemyCode,
                                     v.enemyType,         v.level};
  std::string out(kEnemyRecordHead);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The separator goes only between fields, so LEVEL, the last one, has no closing "@".
    if (i > 0) out += '@';
    out += kFieldNames[i];
    out += '=';
    out += std::to_string(values[i]);
  }
  return out;
}

std::string enemyRecordFilter(int position) { return enemyRecordFilter(std::to_string(position)); }

std::string enemyRecordFilter(std::string_view position) {
  std::string out(kEnemyRecordHead);
  out += "POS_ON_SCENE=";
  out += position;
  out += '@';
  return out;
}

std::vector<std::pair<std::string, std::string>> enemyRecordFields(std::string_view record) {
  std::vector<std::pair<std::string, std::string>> fields;
  const std::size_t hash = record.find('#');
  // Text without "#" gives an empty list, not an error.
  if (hash == std::string_view::npos) return fields;
  // A piece without "=" becomes a name with an empty value.
  for (const std::string& piece : NameFields::split(record.substr(hash + 1), '@')) {
    // The value is the text between the first and a possible second "=".
    fields.emplace_back(piece.substr(0, piece.find('=')), NameFields::valueAfterFirst(piece));
  }
  return fields;
}

std::string enemyRecordInfoText(std::string_view record) {
  std::string out;
  for (const auto& [name, value] : enemyRecordFields(record)) {
    out += name;
    out += " : ";
    out += value;
    out += '\n';
  }
  return out;
}

int valueFromDropdownIndex(std::string_view dropdownName, int index) {
  for (const DropdownRow& row : dropdownRows()) {
    if (row.name != dropdownName) continue;
    // For DropdownHuntAtMeter, index 2 gives 60 and index 4 gives 0. As 0 is also a stored choice
    // there, the result alone does not reveal a bad index.
    if (index < 0 || static_cast<std::size_t>(index) >= row.values.size()) return 0;
    return row.values[static_cast<std::size_t>(index)];
  }
  return 0;
}

int cartridgeCountFromIndex(int index) {
  static constexpr std::array<int, 7> kCounts = {1, 1, 2, 3, 4, 5, 10000};
  if (index >= 0 && static_cast<std::size_t>(index) < kCounts.size())
    return kCounts[static_cast<std::size_t>(index)];
  // An index outside the table is returned unchanged: 7 gives 7 and -1 gives -1.
  return index;
}

}  // namespace forgeon::storage
