/*
 * Checks the list that records which levels were won and which may be played. An entry "a#b" means
 * that level a is done and level b is playable, so winning level 2 appends "2#3". The tests write
 * or seed the file, record wins through setRaceDone, and then query the list as read back from
 * disk.
 */
#include "storage/RaceDoneList.h"

#include "TempFolder.h"

namespace {

using forgeon::storage::RaceDoneList;
using forgeon::storage::StorageCommon;
using forgeon::storage::StringList;
using forgeon::testing::readBytes;
using forgeon::testing::writeBytes;

class RaceDoneListTest : public forgeon::testing::StorageFixture {
protected:
    // After a failed read the check is recorded as a failure and an empty list is returned, so the
    // result is not dereferenced and the test can go on.
    StringList entries() {
        auto list = RaceDoneList::getRaceDoneList();
        EXPECT_TRUE(list.ok()) << list.error();
        return list.ok() ? *list : StringList{};
    }
};

TEST_F(RaceDoneListTest, MissingListIsSeededWithLevelZero) {
    // Reading is not free of side effects here: asking for a missing list also creates the file,
    // as the next check on its bytes shows.
    EXPECT_EQ(entries(), StringList{"0#0"});
    EXPECT_EQ(readBytes(data() / "raceDoneList"), "0#0\n");
}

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
    // The repeated win succeeds but adds no second "2#3".
    ASSERT_TRUE(RaceDoneList::setRaceDone(2).ok());
    EXPECT_EQ(entries(), (StringList{"0#0", "1#2", "2#3"}));
}

struct LevelCase {
    const char* entries;
    int level;
    bool playable;
    bool done;
};

TEST_F(RaceDoneListTest, PlayableAndDoneFollowTheEntriesText) {
    // Playable looks at the number after "#", done at the one before it. With "0#0" and "1#10",
    // level 10 is playable but not done, and level 1 is done but not playable, so "10" must not
    // match as "1". A bare "3" counts as done only.
    const LevelCase cases[] = {
        {"0#0", 0, true, true},  {"0#0", 1, false, false}, {"0#0|0#1|1#2", 2, true, false},
        {"0#0|0#1|1#2", 1, true, true}, {"3", 3, false, true}, {"0#0|1#10", 1, false, true},
        {"0#0|1#10", 10, true, false},
    };
    for (const LevelCase& c : cases) {
        StringList list;
        std::string text = c.entries;
        // Splits at "|". For the last piece find returns npos, and substr cuts the oversized
        // length down to the end of the text.
        for (std::size_t start = 0;;) {
            auto bar = text.find('|', start);
            list.push_back(text.substr(start, bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        EXPECT_EQ(RaceDoneList::canPlayLevel(list, c.level), c.playable) << c.entries << " level " << c.level;
        EXPECT_EQ(RaceDoneList::isLevelDone(list, c.level), c.done) << c.entries << " level " << c.level;
    }
}

TEST_F(RaceDoneListTest, BareEntryOnDiskIsKeptAndTolerated) {
    writeBytes(data() / "raceDoneList", "3\n");
    ASSERT_TRUE(RaceDoneList::setRaceDone(3).ok());
    StringList list = entries();
    // The bare "3" already marks level 3 as done, yet "3#4" is still appended, because without it
    // level 4 would not be playable.
    EXPECT_EQ(list, (StringList{"3", "3#4"}));
    EXPECT_TRUE(RaceDoneList::canPlayLevel(list, 4));
}

}  // namespace
