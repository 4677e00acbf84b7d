/*
 * Checks how the data shipped with a finished game is unpacked into the storage folder on first
 * use. Text lines of the form key?value become dictionary entries, which are written as one
 * package file next to the game's resource files, and the game's identifier and name go into the
 * preferences. The fixture supplies a small valid delivery, which the refusal test then damages in
 * one way at a time. A refused delivery must leave the folder as it was.
 */
#include "released/DeliveredGame.h"

#include "engine/platform/Preferences.h"
#include "engine/resources/Resources.h"
#include "storage/StorageCommon.h"
#include "storage/TempFolder.h"

namespace {

using forgeon::released::DeliveredGame;
using forgeon::storage::DownloadedGameData;
using forgeon::storage::OrderedDictionary;
using forgeon::storage::StorageCommon;
using forgeon::testing::namesIn;
using forgeon::testing::readBytes;

TEST(DeliveredGameLines, SplitAtTheFirstQuestionMarkOnly) {
    const auto entries = DeliveredGame::entriesOfLines({
        "FOREST_LEVEL_DATA_0_3?SCENE_NAME_TYPE=FOREST",
        "EXT_DATA_INFO_gameWebUrl?https://example.org/play?from=menu&lang=en",
        "a line without a mark",
        "?no key",
        "FOREST_LEVEL_DATA_0_3?SCENE_NAME_TYPE=CAVE",  // a repeated key keeps the first value
        "EXT_DATA_INFO_gameDescription?",
    });
    // The web address keeps its second question mark, lines without a mark or without a key are
    // dropped, and an empty value is still an entry.
    const OrderedDictionary expected = {
        {"FOREST_LEVEL_DATA_0_3", "SCENE_NAME_TYPE=FOREST"},
        {"EXT_DATA_INFO_gameWebUrl", "https://example.org/play?from=menu&lang=en"},
        {"EXT_DATA_INFO_gameDescription", ""},
    };
    EXPECT_EQ(entries, expected);
}

class DeliveredGameUnpack : public forgeon::testing::StorageFixture {
protected:
    engine::Preferences& prefs() { return engine::Preferences::shared(); }
    // Both lines split into valid entries, which is why the unpacked dictionary is expected to
    // hold two.
    DownloadedGameData delivered() {
        DownloadedGameData d;
        d.uniqueId = "relgame00001";
        d.gameName = "Outbreak";
        d.gameDataListGlobal = {"FOREST_LEVEL_DATA_0_0?SCENE_NAME_TYPE=FOREST", "EXT_DATA_INFO_TOTAL_LEVELS_NUMBER?1"};
        return d;
    }
    engine::Resources resources;
};

TEST_F(DeliveredGameUnpack, WritesThePackageTheResourcesAndTheGamesIdentity) {
    // The preferences start with another identity, so the test shows that unpacking replaces it
    // and does not merely fill in missing values.
    prefs().setString("UNIQUE_IDENTIFIER", "makersOwnId01");
    prefs().setString("GAME_NAME", "MakersGame");
    resources.addText("relgame00001_gameDescription_Outbreak", "Walkers.\n");
    resources.addText("relgame00001_gameIconCode_Outbreak", "100\n");
    // The explicit length of 10 is needed because the data contains a zero byte, where a plain C
    // string would end.
    resources.addText("playerIcon.png", std::string("\x89PNG\r\n\x1a\n\0\1", 10));
    resources.addText("someone_gameDescription_Else", "not this game's");
    DownloadedGameData d = delivered();
    ASSERT_TRUE(DeliveredGame::unpack(d, resources).ok());

    EXPECT_EQ(prefs().getString("UNIQUE_IDENTIFIER"), "relgame00001");
    EXPECT_EQ(prefs().getString("GAME_NAME"), "Outbreak");
    // Unpacking also fills the dictionary inside the object passed in, so the caller can use the
    // entries without reading the package back.
    EXPECT_EQ(d.generalDataDict.size(), 2u);
    auto package = StorageCommon::ReadDictionaryFromFile("relgame00001_GAME_COMPLETE_Outbreak");
    ASSERT_TRUE(package.ok()) << package.error();
    EXPECT_EQ(*package, d.generalDataDict);
    // Byte for byte, no terminator added.
    EXPECT_EQ(readBytes(data() / "relgame00001_gameDescription_Outbreak"), "Walkers.\n");
    EXPECT_EQ(readBytes(data() / "playerIcon.png"), std::string("\x89PNG\r\n\x1a\n\0\1", 10));
    // The complete listing shows that the resource named for another game was left out, while
    // playerIcon.png was copied although it carries no identifier.
    EXPECT_EQ(namesIn(data()), (std::vector<std::string>{".forgeon-data", "playerIcon.png",
                                                         "relgame00001_GAME_COMPLETE_Outbreak",
                                                         "relgame00001_gameDescription_Outbreak",
                                                         "relgame00001_gameIconCode_Outbreak"}));
}

TEST_F(DeliveredGameUnpack, AReleaseWithoutAGameIsRefusedAndWritesNothing) {
    const struct {
        const char* why;
        void (*spoil)(DownloadedGameData&);
    } cases[] = {
        {"no identifier", [](DownloadedGameData& d) { d.uniqueId.clear(); }},
        {"no name", [](DownloadedGameData& d) { d.gameName.clear(); }},
        {"a name that is a path", [](DownloadedGameData& d) { d.gameName = "x/../../escape"; }},
        {"no entries", [](DownloadedGameData& d) { d.gameDataListGlobal = {"no mark here"}; }},
    };
    for (const auto& c : cases) {
        DownloadedGameData d = delivered();
        c.spoil(d);
        const auto result = DeliveredGame::unpack(d, resources);
        EXPECT_FALSE(result.ok()) << c.why;
        EXPECT_FALSE(result.error().empty()) << c.why;
        // The marker file is the only thing allowed in the folder. All cases share that folder, so
        // a file left by one would also fail those after it.
        EXPECT_EQ(namesIn(data()), std::vector<std::string>{".forgeon-data"}) << c.why;
    }
}

}  // namespace
