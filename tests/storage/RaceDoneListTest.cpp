/*
 * Checks the progress list, whose entries read "won level#unlocked level", with "0#0" as the seed
 * that opens level 0. getRaceDoneList and setRaceDone work on the file raceDoneList in the data
 * folder; canPlayLevel, isLevelDone and progressOf judge a list that has already been read.
 */
#include "storage/RaceDoneList.h"

#include "TempFolder.h"

#include <filesystem>

namespace {

using forgeon::storage::LevelProgress;
using forgeon::storage::RaceDoneList;
using forgeon::storage::StorageCommon;
using forgeon::storage::StringList;
using forgeon::testing::readBytes;
using forgeon::testing::writeBytes;

class RaceDoneListTest : public forgeon::testing::StorageFixture {
protected:
    // Reading through getRaceDoneList writes the seed when the file is missing, so a call here can
    // change the folder.
    StringList entries() {
        auto list = RaceDoneList::getRaceDoneList();
        EXPECT_TRUE(list.ok()) << list.error();
        return list.ok() ? *list : StringList{};
    }
};

TEST_F(RaceDoneListTest, MissingListIsSeededWithLevelZero) {
    EXPECT_EQ(entries(), StringList{"0#0"});
    EXPECT_EQ(readBytes(data() / "raceDoneList"), "0#0\n");
}

// The first win has to store the seed as well as its own entry; without "0#0" the list would no
// longer match one that was read before playing.
TEST_F(RaceDoneListTest, FirstWinWithoutListUnlocksTheNextLevel) {
    ASSERT_TRUE(RaceDoneList::setRaceDone(0).ok());
    StringList list = entries();
    EXPECT_EQ(list, (StringList{"0#0", "0#1"}));
    EXPECT_TRUE(RaceDoneList::canPlayLevel(list, 1));
    EXPECT_TRUE(RaceDoneList::isLevelDone(list, 0));
}

TEST_F(RaceDoneListTest, WinAppendsOnceAndKeepsOlderEntries) {
    writeBytes(data() / "raceDoneList", "0#0\n1#2\n");
    ASSERT_TRUE(RaceDoneList::setRaceDone(2).ok());
    ASSERT_TRUE(RaceDoneList::setRaceDone(2).ok());
    EXPECT_EQ(entries(), (StringList{"0#0", "1#2", "2#3"}));
}

struct LevelCase {
    const char* entries;
    int level;
    bool playable;
    bool done;
};

// Numbers are compared whole: "1#10" wins level 1 and opens level 10, but doesn't make level 1
// playable. A bare "3" counts as won without opening anything.
TEST_F(RaceDoneListTest, PlayableAndDoneFollowTheEntriesText) {
    const LevelCase cases[] = {
        // The seed opens level 0 and wins nothing; a win unlocks the level after it.
        {"0#0", 0, true, false},  {"0#0", 1, false, false}, {"0#0|0#1", 0, true, true}, {"0#0|0#1|1#2", 2, true, false},
        {"0#0|0#1|1#2", 1, true, true}, {"3", 3, false, true}, {"0#0|1#10", 1, false, true},
        {"0#0|1#10", 10, true, false},
    };
    for (const LevelCase& c : cases) {
        StringList list;
        std::string text = c.entries;
        for (std::size_t start = 0;;) {
            auto bar = text.find('|', start);
            // For the last piece bar is npos, and the huge length that results is cut by substr at
            // the end of the text.
            list.push_back(text.substr(start, bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        EXPECT_EQ(RaceDoneList::canPlayLevel(list, c.level), c.playable) << c.entries << " level " << c.level;
        EXPECT_EQ(RaceDoneList::isLevelDone(list, c.level), c.done) << c.entries << " level " << c.level;
    }
}

// Won takes precedence over playable: with "0#0" and "0#1", level 0 is both and must be reported
// as Won.
TEST_F(RaceDoneListTest, ALevelIsLockedPlayableOrWonAndReadingForTheLookCreatesNothing) {
    const struct {
        StringList entries;
        LevelProgress expected[3];  // levels 0, 1, 2
    } cases[] = {
        {{"0#0"}, {LevelProgress::Playable, LevelProgress::Locked, LevelProgress::Locked}},
        {{}, {LevelProgress::Playable, LevelProgress::Locked, LevelProgress::Locked}},  // level 0 is always open
        {{"0#0", "0#1"}, {LevelProgress::Won, LevelProgress::Playable, LevelProgress::Locked}},
        {{"0#0", "0#1", "1#2", "2#3"}, {LevelProgress::Won, LevelProgress::Won, LevelProgress::Won}},
        {{"0#0", "2"}, {LevelProgress::Playable, LevelProgress::Locked, LevelProgress::Won}},
    };
    for (const auto& c : cases)
        for (int level = 0; level < 3; ++level)
            EXPECT_EQ(RaceDoneList::progressOf(c.entries, level), c.expected[level]) << level;

    // This has to run before the file is written below: the seed is returned from memory and the
    // folder must stay without a list.
    auto missing = RaceDoneList::readWithoutCreating();
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(*missing, StringList{"0#0"});
    EXPECT_FALSE(std::filesystem::exists(data() / "raceDoneList"));
    writeBytes(data() / "raceDoneList", "0#0\n0#1\n");
    EXPECT_EQ(*RaceDoneList::readWithoutCreating(), (StringList{"0#0", "0#1"}));
}

// The bare "3" is not equal to "3#4", so the win is added beside it, and that new entry is what
// opens level 4.
TEST_F(RaceDoneListTest, BareEntryOnDiskIsKeptAndTolerated) {
    writeBytes(data() / "raceDoneList", "3\n");
    ASSERT_TRUE(RaceDoneList::setRaceDone(3).ok());
    StringList list = entries();
    EXPECT_EQ(list, (StringList{"3", "3#4"}));
    EXPECT_TRUE(RaceDoneList::canPlayLevel(list, 4));
}

}  // namespace
