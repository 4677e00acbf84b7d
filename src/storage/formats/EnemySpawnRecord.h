#pragma once
// The enemy record line of a level file and the tables of the values it may store.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forgeon::storage {

// The eight integer fields of one enemy record, in stored order.
struct EnemySpawnValues {
  int position = 0;
  int resurrectTimes = 0;
  int spawnNumber = 0;
  int huntAtMeter = 0;
  int startShootAtMeter = 0;
  int enemyCode = 0;
  int enemyType = 0;
  int level = 0;
};

inline constexpr std::string_view kEnemyRecordHead = "ENEMY_SPAWN_DATA#";
inline constexpr std::string_view kEnemyRecordMarker = "ENEMY_SPAWN_DATA";

// "ENEMY_SPAWN_DATA#POS_ON_SCENE=<p>@RESURRECT_TIMES=...@LEVEL=<l>", all eight fields.
std::string buildEnemyRecord(const EnemySpawnValues& v);

// Substring that selects the record of one position only: the closing "@" keeps
// position 1 apart from 10..19.
std::string enemyRecordFilter(int position);
std::string enemyRecordFilter(std::string_view position);

// The record's fields as (name, value) pairs, in record order (the part after "#").
std::vector<std::pair<std::string, std::string>> enemyRecordFields(std::string_view record);

// "NAME : value\n" for every field, the info message of a position.
std::string enemyRecordInfoText(std::string_view record);

// Drop-down index to stored value, keyed by the drop-down's name; 0 outside the tables.
int valueFromDropdownIndex(std::string_view dropdownName, int index);

// Cartridge drop-down index to stored count (0 and 1 both give 1, 6 is unlimited).
int cartridgeCountFromIndex(int index);


}  // namespace forgeon::storage
