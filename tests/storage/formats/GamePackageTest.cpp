/*
 * A whole game is gathered into one ordered list of key and value pairs, then queried again by
 * level. The build asks a callback for each level's entries, adds the texts and introductions, and
 * ends with the level count. Scene type, level and entry number are packed into the key, so the
 * queries depend on how keys are split. Order matters throughout, because the tests compare keys
 * by position.
 */
#include "storage/formats/GamePackage.h"
#include "storage/formats/NameFields.h"

#include <gtest/gtest.h>

#include <map>

using namespace forgeon::storage;

namespace {

GamePackageSources forestSources(std::map<int, std::vector<std::string>> levels, int total) {
  GamePackageSources s;
  s.totalLevels = total;
  // The callback captures the map by value because it outlives this function's parameter. A level
  // not in the map gives no value, which differs from a level with an empty list.
  s.levelEntries = [levels](int i) -> std::optional<std::vector<std::string>> {
    auto it = levels.find(i);
    if (it == levels.end()) return std::nullopt;
    return it->second;
  };
  return s;
}

std::vector<std::string> keysOf(const GamePackage& p) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : p.entries()) keys.push_back(k);
  return keys;
}

}  // namespace

TEST(GamePackage, LevelsThenTextsThenIntrosThenCount) {
  // The scene type is taken from the level as a whole: in level 1 it stands second, yet the entry
  // before it gets a FOREST key too.
  auto s = forestSources({{0, {"LEVEL_LIGHT_COLOR=FFFFFFFF", "SCENE_NAME_TYPE=FOREST"}},
                          {1, {"A=1", "SCENE_NAME_TYPE=FOREST", "B=2"}}},
                         2);
  // Only the first text is filled in; the others still get a key, with "false" as the value.
  s.texts[0] = "About\n";
  // Introductions keep the order they are given in, so level 1 comes before level 0.
  s.introEntries = std::vector<std::string>{"LEVEL_INTRO_CODE_1=second", "LEVEL_INTRO_CODE_0=first"};
  const GamePackage p = GamePackage::build(s);
  const std::vector<std::string> expected = {
      "FOREST_LEVEL_DATA_0_0", "FOREST_LEVEL_DATA_0_1", "FOREST_LEVEL_DATA_1_0",
      "FOREST_LEVEL_DATA_1_1", "FOREST_LEVEL_DATA_1_2", "EXT_DATA_INFO_gameDescription",
      "EXT_DATA_INFO_gameWebUrl", "EXT_DATA_INFO_gameSupportMail", "EXT_DATA_INFO_gameFacebookPage",
      "EXT_DATA_INFO_gameTwitterPage", "EXT_DATA_INFO_LEVEL_INTRO_CODE_1",
      "EXT_DATA_INFO_LEVEL_INTRO_CODE_0", "EXT_DATA_INFO_TOTAL_LEVELS_NUMBER"};
  EXPECT_EQ(keysOf(p), expected);
  EXPECT_EQ(*p.find("FOREST_LEVEL_DATA_1_2"), "B=2");
  EXPECT_EQ(*p.find("EXT_DATA_INFO_gameDescription"), "About\n");
  EXPECT_EQ(*p.find("EXT_DATA_INFO_gameWebUrl"), "false");
  EXPECT_EQ(*p.find("EXT_DATA_INFO_LEVEL_INTRO_CODE_0"), "first");
  EXPECT_EQ(*p.find("EXT_DATA_INFO_TOTAL_LEVELS_NUMBER"), "2");
}

TEST(GamePackage, MissingLevelAndMissingSceneTypeAndIntroShapes) {
  // Level 0 names no scene, so its key starts with the bare separator. Level 1 is absent and is
  // skipped without renumbering level 2.
  auto s = forestSources({{0, {"X=1"}}, {2, {"SCENE_NAME_TYPE=CAVE"}}}, 3);
  // Entries without the prefix, without a level number or without a value are left out, so just
  // level 2's introduction remains.
  s.introEntries = std::vector<std::string>{"LEVEL_INTRO_CODE_2=a=b", "garbage", "LEVEL_INTRO_CODE_2=later",
                                            "LEVEL_INTRO_CODE_=x", "LEVEL_INTRO_CODE_5"};
  const GamePackage p = GamePackage::build(s);
  ASSERT_NE(p.find("_LEVEL_DATA_0_0"), nullptr);
  EXPECT_EQ(p.find("CAVE_LEVEL_DATA_1_0"), nullptr);
  ASSERT_NE(p.find("CAVE_LEVEL_DATA_2_0"), nullptr);
  // A later introduction of the same level replaces the earlier value in its first position.
  EXPECT_EQ(*p.find("EXT_DATA_INFO_LEVEL_INTRO_CODE_2"), "later");
  const std::vector<std::string> keys = keysOf(p);
  // Two level entries, five texts, one introduction and the count make nine keys, which puts the
  // introduction at index 2 + 5 = 7.
  EXPECT_EQ(keys.size(), 2u + 5u + 1u + 1u);
  EXPECT_EQ(keys[7], "EXT_DATA_INFO_LEVEL_INTRO_CODE_2");
}

TEST(GamePackage, LevelSelectionKeepsOneApartFromTen) {
  std::map<int, std::vector<std::string>> levels;
  // Twelve levels are needed to reach 10 and 11, whose keys begin with the same characters as
  // those of level 1.
  for (int i = 0; i <= 11; ++i) levels[i] = {"SCENE_NAME_TYPE=DESERT", "L=" + std::to_string(i)};
  const GamePackage p = GamePackage::build(forestSources(levels, 12));
  EXPECT_EQ(p.levelEntries("DESERT", 1),
            (std::vector<std::string>{"SCENE_NAME_TYPE=DESERT", "L=1"}));
  EXPECT_EQ(p.levelEntries("DESERT", 10),
            (std::vector<std::string>{"SCENE_NAME_TYPE=DESERT", "L=10"}));
  EXPECT_EQ(p.levelEntries("DESERT", 11),
            (std::vector<std::string>{"SCENE_NAME_TYPE=DESERT", "L=11"}));
  EXPECT_TRUE(p.levelEntries("FOREST", 1).empty());
  // Each level has two entries but is listed once.
  ASSERT_EQ(p.levels().size(), 12u);
  EXPECT_EQ(p.levels()[10], (PackageLevel{"DESERT", 10}));
  EXPECT_EQ(p.totalLevels(), 12);
}

TEST(GamePackage, LevelsOfMixedScenesInPackageOrder) {
  // The total is 4 although three levels exist: it is read back from the stored count, not worked
  // out from the keys.
  auto s = forestSources({{0, {"SCENE_NAME_TYPE=CAVE", "a"}}, {1, {"SCENE_NAME_TYPE=SWAMP"}}, {2, {"b"}}}, 4);
  const GamePackage p = GamePackage::build(s);
  EXPECT_EQ(p.levels(), (std::vector<PackageLevel>{{"CAVE", 0}, {"SWAMP", 1}, {"", 2}}));
  EXPECT_EQ(p.levelEntries("CAVE", 0), (std::vector<std::string>{"SCENE_NAME_TYPE=CAVE", "a"}));
  EXPECT_EQ(p.totalLevels(), 4);
  // Keys that only look like level keys name no level.
  // "07" is not how a level number is written, and levelEntries("CAVE", 7) would find nothing.
  GamePackage odd(PackageEntries{{"CAVE_LEVEL_DATA_x_0", "1"}, {"CAVE_LEVEL_DATA_3", "2"}, {"CAVE_LEVEL_DATA_3_y", "3"},
                                 {"CAVE_LEVEL_DATA_07_0", "4"}});
  EXPECT_TRUE(odd.levels().empty());
  // Without a stored count the total is unknown, which is kept apart from zero.
  EXPECT_EQ(odd.totalLevels(), std::nullopt);
}

TEST(GamePackage, IntroLevelShape) {
  // The underscore in the value must not disturb the level number, which ends at the equals sign.
  EXPECT_EQ(introLevelOfEntry("LEVEL_INTRO_CODE_11=hello_there"), "11");
  EXPECT_EQ(introLevelOfEntry("LEVEL_INTRO_CODE_3"), std::nullopt);
  // The result is the piece between the first and second equals sign, not the whole rest.
  EXPECT_EQ(NameFields::valueAfterFirst("LEVEL_INTRO_CODE_0=a=b"), "a");
  EXPECT_EQ(NameFields::valueAfterFirst("NOSEP"), "");
}
