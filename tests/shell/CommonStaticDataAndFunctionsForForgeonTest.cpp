// The facade must reach every layer's piece under the one name callers use.
#include <gtest/gtest.h>

#include "support/TestWorld.h"
#include "shell/CommonStaticDataAndFunctionsForForgeon.h"

using namespace forgeon::shell;

using Common = CommonStaticDataAndFunctionsForForgeon;

// Calls one or more functions of each layer with inputs whose results are known, so a facade name
// bound to the wrong function shows up.
TEST(CommonStaticDataAndFunctionsForForgeon, ReachesStorageNetAndUiPieces) {
    testsupport::TestWorld world;
    ASSERT_TRUE(Common::saveFile("facade_probe", "3").ok());
    EXPECT_TRUE(Common::fileExists("facade_probe"));
    // Saving ends the text with a line feed, so "3" comes back as "3\n".
    EXPECT_EQ(Common::readFromFile("facade_probe").value(), "3\n");
    // The result is the piece between the first and second separator, not the whole rest "b=c".
    EXPECT_EQ(Common::getSplittedAfterFirstValueFromLine("A=b=c", '='), "b");
    EXPECT_EQ(Common::MyEscapeURL("a b"), "a%20b");
    EXPECT_EQ(Common::splitControlName("ButtonOpenLevel_FOREST_2_Zombies"),
              (std::vector<std::string>{"ButtonOpenLevel", "FOREST", "2", "Zombies"}));
    EXPECT_EQ(Common::getLanguageCode(3), "ru");
    EXPECT_EQ(Common::getLanguageIdxFromLanguageCode("es"), 8);
    EXPECT_EQ(Common::getTextureFromFile("no_such_picture.png", true), nullptr);
}
