/*
 * Enemy spawn settings are turned into a one-line text record, and the tests pin its exact form
 * because the position filter and the info text both work on that string. The dropdown and
 * cartridge tables map menu indexes to the numbers such settings use. The name-splitting helpers
 * are checked on control names ending in a number.
 */
#include "storage/formats/EnemySpawnRecord.h"
#include "storage/formats/NameFields.h"

#include <gtest/gtest.h>

#include <string>

using namespace forgeon::storage;

TEST(EnemySpawnRecord, BuildsAllEightFieldsInOrder) {
  EnemySpawnValues v{3, 2, 5, 30, 10, 4, 1, 0};
  EXPECT_EQ(buildEnemyRecord(v),
            "ENEMY_SPAWN_DATA#POS_ON_SCENE=3@RESURRECT_TIMES=2@SPAWN_NUMBER=5@HUNT_AT_METER=30@"
            "START_SHOOT_AT_METER=10@ENEMY_CODE=4@ENEMY_TYPE=1@LEVEL=0");
}

// A bare search for "POS_ON_SCENE=1" would also hit position 10, since that text starts the same
// way, so the filter has to pin down the end of the number as well.
TEST(EnemySpawnRecord, PositionFilterKeepsOneApartFromTenAndEleven) {
  const std::string one = enemyRecordFilter(1);
  for (int other : {10, 11, 19, 21, 100}) {
    const std::string record = buildEnemyRecord({other, 0, 1, 0, 2, 1, 0, 0});
    EXPECT_EQ(record.find(one), std::string::npos) << other;
  }
  EXPECT_NE(buildEnemyRecord({1, 0, 1, 0, 2, 1, 0, 0}).find(one), std::string::npos);
}

TEST(EnemySpawnRecord, InfoTextListsFieldsLineByLine) {
  const std::string record = buildEnemyRecord({7, 1, 2, 60, 20, 3, 0, 2});
  EXPECT_EQ(enemyRecordInfoText(record),
            "POS_ON_SCENE : 7\nRESURRECT_TIMES : 1\nSPAWN_NUMBER : 2\nHUNT_AT_METER : 60\n"
            "START_SHOOT_AT_METER : 20\nENEMY_CODE : 3\nENEMY_TYPE : 0\nLEVEL : 2\n");
}

TEST(EnemySpawnRecord, DropdownTables) {
  struct Case {
    const char* name;
    int index;
    int value;
  };
  // The values aren't evenly spaced: index 3 means 5 waves. An index outside the table, a negative
  // one or an unknown name gives 0, which is also the proper value of the first resurrect entry.
  const Case cases[] = {
      {"DropdownHowManyEnemyWave", 0, 1},  {"DropdownHowManyEnemyWave", 3, 5},
      {"DropdownHowManyEnemyWave", 4, 0},  {"DropdownResurrectTimes", 0, 0},
      {"DropdownResurrectTimes", 3, 5},    {"DropdownHuntAtMeter", 1, 30},
      {"DropdownHuntAtMeter", 3, 100},     {"DropdownStartShootAtMeter", 0, 2},
      {"DropdownStartShootAtMeter", 4, 100}, {"DropdownStartShootAtMeter", 5, 0},
      {"DropdownStartShootAtMeter", -1, 0}, {"DropdownOther", 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(valueFromDropdownIndex(c.name, c.index), c.value) << c.name << c.index;
}

TEST(EnemySpawnRecord, CartridgeTable) {
  // The index is mostly the count itself, but 0 gives 1, 1 to 5 give 1 to 5 shifted down after 1,
  // and 6 gives 10000.
  const int expected[] = {1, 1, 2, 3, 4, 5, 10000, 7, 9};
  const int indexes[] = {0, 1, 2, 3, 4, 5, 6, 7, 9};
  for (std::size_t i = 0; i < std::size(indexes); ++i)
    EXPECT_EQ(cartridgeCountFromIndex(indexes[i]), expected[i]) << indexes[i];
}

TEST(EnemySpawnRecord, SplitAndDecimal) {
  // Fields count from zero, so "Toggle" is 0 and "11" is 4. A field past the end comes back empty.
  EXPECT_EQ(NameFields::field("Toggle_Player_Stuff_weapon_11", '_', 4), "11");
  EXPECT_EQ(NameFields::field("Toggle_Enemy_3", '_', 2), "3");
  EXPECT_EQ(NameFields::field("Toggle_Enemy", '_', 2), "");
  int v = -1;
  // Surrounding white space is accepted, but trailing letters, empty text and a number too large
  // for a 32-bit int are refused.
  EXPECT_TRUE(NameFields::wholeNumber(" 12\n", v));
  EXPECT_EQ(v, 12);
  EXPECT_FALSE(NameFields::wholeNumber("12a", v));
  EXPECT_FALSE(NameFields::wholeNumber("", v));
  EXPECT_FALSE(NameFields::wholeNumber("99999999999", v));
}
