/*
 * Checks the rule for numbering a new level, the exact wording of the menu's questions, and the
 * lookup of environments by tile name or code. The number check returns a problem text, or nothing
 * when the number is accepted.
 */
#include "shell/MainMenuTexts.h"

#include <gtest/gtest.h>

using namespace forgeon::shell;

namespace {

TEST(MainMenuTextsNewLevel, RefusesNumbersThatLeaveAGap) {
  // With first free 3, the numbers 0 to 3 pass and 4 is refused because 3 would stay empty. Outer
  // blanks and a plus sign are tolerated; 99999999999 does not fit in an int.
  struct Case {
    const char* text;
    int firstFree;
    bool accepted;
  } cases[] = {
      {"0", 0, true},   {"1", 0, false}, {"3", 3, true},  {"2", 3, true},   {"4", 3, false},
      {"-1", 3, false}, {"", 3, false},  {"x", 3, false}, {"2.5", 3, false}, {" 3 ", 3, true},
      {"+1", 3, true},  {"99999999999", 3, false},
  };
  for (const auto& c : cases) {
    const auto problem = MainMenuTexts::newLevelNumberProblem(c.text, c.firstFree);
    EXPECT_EQ(!problem.has_value(), c.accepted) << "'" << c.text << "' with first free " << c.firstFree;
    if (problem) {
      EXPECT_EQ(problem->rfind("ERROR", 0), 0u);
    }
  }
}

TEST(MainMenuTextsQuestions, EnglishTextsAsTheMenuShowsThem) {
  EXPECT_EQ(MainMenuTexts::createQuestionEnglish("Forest", "2", "FOREST"),
            "You Are Creating A New Forest Game Level Code : 2 On Scene : FOREST Do You Confirm ?");
  EXPECT_EQ(MainMenuTexts::deleteQuestionEnglish("2", "CAVE"),
            "You Are Deleting Game Level : 2 * AND FOLLOWING * Starting Type : CAVE Do You Confirm ?");
  // The constant is a C string, so EXPECT_EQ would compare addresses rather than characters.
  EXPECT_STREQ(MainMenuTexts::kLogoutQuestionEnglish,
               "Logout From Current Name, All Data Will Be Deleted And You Can Not Reuse Same Name.  Do You Confirm ?");
  ASSERT_EQ(MainMenuTexts::environments().size(), 7u);
  EXPECT_EQ(MainMenuTexts::environmentByTile("MapButtonItemSinglePlayerVolcano")->sceneName, "VolcanoScene");
  EXPECT_EQ(MainMenuTexts::environmentByCode("SWAMP")->tileName, "MapButtonItemSinglePlayerSwamp");
  // Codes match in exact case, and an unknown one gives a null pointer, which callers must test
  // for.
  EXPECT_EQ(MainMenuTexts::environmentByCode("swamp"), nullptr);
}

}  // namespace
