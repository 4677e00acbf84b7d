/*
 * Exercises the file layer on a fresh data folder: whole texts, line lists, dictionaries, name
 * checks and the search for level files. Most calls take a bare file name and resolve it in that
 * folder. Results have up to three outcomes that callers must keep apart: a failure, a missing
 * file and an empty list. Changes to a list read it, alter it and write it back as a whole, so the
 * tests force a failing write step and then check that the old content is still there.
 */
#include "storage/StorageCommon.h"

#include "TempFolder.h"

namespace {

using forgeon::storage::StorageCommon;
using forgeon::storage::StringList;
using forgeon::testing::readBytes;
using forgeon::testing::writeBytes;

class StorageCommonTest : public forgeon::testing::StorageFixture {
protected:
    // Unwraps two layers: the result says whether reading worked, the optional inside it whether
    // the file exists. A missing file fails the test but still yields an empty list.
    StringList listOf(const std::string& name) {
        auto r = StorageCommon::getStringList(name, true);
        EXPECT_TRUE(r.ok()) << r.error();
        EXPECT_TRUE(r->has_value()) << name << " is missing";
        return r->value_or(StringList{});
    }
    // The level listing tests vary the file names; the content is the same one-line level for
    // each.
    void touch(const std::string& name) { writeBytes(data() / name, "SCENE_NAME_TYPE=CAVE\n"); }
};

// --- file basics ----------------------------------------------------------------------------

TEST_F(StorageCommonTest, SaveFileAddsOneTerminatorAndReadKeepsIt) {
    // The terminator is added even to an empty text, so saving "" gives a file of one line break,
    // not an empty file.
    ASSERT_TRUE(StorageCommon::saveFile("icon", "3").ok());
    auto text = StorageCommon::readFromFile("icon");
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(*text, "3\n");
    ASSERT_TRUE(StorageCommon::saveFile("icon", "").ok());
    EXPECT_EQ(*StorageCommon::readFromFile("icon"), "\n");
}

TEST_F(StorageCommonTest, ReadFromMissingFileIsAFailure) {
    auto text = StorageCommon::readFromFile("nothing");
    EXPECT_FALSE(text.ok());
    EXPECT_FALSE(text.error().empty());
}

TEST_F(StorageCommonTest, ExistsAndDelete) {
    EXPECT_FALSE(StorageCommon::fileExists("a"));
    ASSERT_TRUE(StorageCommon::saveFile("a", "x").ok());
    EXPECT_TRUE(StorageCommon::fileExists("a"));
    EXPECT_TRUE(StorageCommon::deleteFile("a").ok());
    EXPECT_FALSE(StorageCommon::fileExists("a"));
    EXPECT_TRUE(StorageCommon::deleteFile("a").ok());  // missing: nothing to do
}

// A folder counts as not there for fileExists and deleteFile, which reports success and leaves it
// alone. Reading it as a list is a failure, not a missing list.
TEST_F(StorageCommonTest, FolderIsNotAFile) {
    std::filesystem::create_directory(data() / "sub");
    EXPECT_FALSE(StorageCommon::fileExists("sub"));
    EXPECT_TRUE(StorageCommon::deleteFile("sub").ok());
    EXPECT_TRUE(std::filesystem::is_directory(data() / "sub"));
    EXPECT_FALSE(StorageCommon::getStringList("sub", true).ok());
}

// Deletion doesn't descend into subfolders, and the marker .forgeon-data survives. Other tests
// rely on this to empty the folder between cases.
TEST_F(StorageCommonTest, DeleteAllKeepsFoldersAndTheMarker) {
    ASSERT_TRUE(StorageCommon::saveFile("a", "1").ok());
    ASSERT_TRUE(StorageCommon::saveFile("b", "2").ok());
    std::filesystem::create_directory(data() / "sub");
    writeBytes(data() / "sub" / "inner", "keep");
    EXPECT_TRUE(StorageCommon::DeleteAllFileInFolder(data()).ok());
    EXPECT_EQ(forgeon::testing::namesIn(data()), (std::vector<std::string>{".forgeon-data", "sub"}));
    EXPECT_EQ(readBytes(data() / "sub" / "inner"), "keep");
}

// Unlike deleteFile on a missing file, a missing folder is an error here.
TEST_F(StorageCommonTest, DeleteAllOfMissingFolderReportsFailure) {
    EXPECT_FALSE(StorageCommon::DeleteAllFileInFolder(data() / "none").ok());
}

// --- bare names -----------------------------------------------------------------------------

class BareNameRefusal : public StorageCommonTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BareNameRefusal, EveryOperationRefusesAndTouchesNothing) {
    const std::string bad = GetParam();
    // This file lies one level above the data folder, exactly where "../outside" would lead. Its
    // line equals the item to be deleted below, so a delete that got through would change it.
    writeBytes(root_ / "outside", "precious\n");
    EXPECT_FALSE(StorageCommon::saveFile(bad, "x").ok());
    EXPECT_FALSE(StorageCommon::saveStringList(StringList{"x"}, bad).ok());
    EXPECT_FALSE(StorageCommon::insertItemInStringListAndSave("x", bad).ok());
    EXPECT_FALSE(StorageCommon::deleteItemInStringListAndSave("precious", bad).ok());
    EXPECT_FALSE(StorageCommon::deleteFile(bad).ok());
    EXPECT_FALSE(StorageCommon::readFromFile(bad).ok());
    EXPECT_FALSE(StorageCommon::getStringList(bad, true).ok());
    EXPECT_FALSE(StorageCommon::WriteDictionaryToFile({{"k", "v"}}, bad).ok());
    EXPECT_FALSE(StorageCommon::ReadDictionaryFromFile(bad).ok());
    EXPECT_FALSE(StorageCommon::fileExists(bad));
    EXPECT_EQ(readBytes(root_ / "outside"), "precious\n");
    // The marker being the sole name left shows that no refused write created a file, not even a
    // temporary one.
    EXPECT_EQ(forgeon::testing::namesIn(data()), std::vector<std::string>{".forgeon-data"});
}

// The backslash form is refused even where a backslash is an ordinary character in file names. The
// last two are names the storage uses itself, for its marker and its temporary files.
INSTANTIATE_TEST_SUITE_P(Names, BareNameRefusal,
                         ::testing::Values("../outside", "sub/file", "..\\outside", ".", "..", "", "/etc/passwd",
                                           ".forgeon-data", ".forgeon-tmp-x.123456"));

// --- line lists -----------------------------------------------------------------------------

TEST_F(StorageCommonTest, MissingListIsNoneAndEmptyFileIsEmptyList) {
    auto missing = StorageCommon::getStringList("none", true);
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing->has_value());
    writeBytes(data() / "empty", "");
    EXPECT_TRUE(listOf("empty").empty());
}

// A carriage return followed by a line feed is one terminator, so "a\r\n\rb" gives a, an empty
// entry and b. A last line without terminator still counts, and a lone "\n" is one empty entry,
// while an empty file has none.
TEST_F(StorageCommonTest, ReaderAcceptsEveryTerminatorAndByteOrderMark) {
    struct Case {
        const char* bytes;
        StringList entries;
    };
    // The byte order mark is a literal of its own because the "a" after it would otherwise be read
    // as another hex digit of \xBF.
    const Case cases[] = {
        {"a\nb\n", {"a", "b"}},     {"a\r\nb\r\n", {"a", "b"}}, {"a\rb\r", {"a", "b"}},
        {"a\nb", {"a", "b"}},       {"\xEF\xBB\xBF" "a\n", {"a"}}, {"a\n\nb\n", {"a", "", "b"}},
        {"\n", {""}},               {"a\r\n\rb", {"a", "", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(StorageCommon::parseLines(c.bytes), c.entries) << c.bytes;
}

// None and an empty list differ: none leaves the disk untouched, while an empty list overwrites
// the file with zero bytes.
TEST_F(StorageCommonTest, SaveListTerminatesEveryEntryAndNoneWritesNothing) {
    ASSERT_TRUE(StorageCommon::saveStringList(StringList{"A=1", "B=2"}, "lvl").ok());
    EXPECT_EQ(readBytes(data() / "lvl"), "A=1\nB=2\n");
    ASSERT_TRUE(StorageCommon::saveStringList(std::nullopt, "other").ok());
    EXPECT_FALSE(StorageCommon::fileExists("other"));
    ASSERT_TRUE(StorageCommon::saveStringList(StringList{}, "lvl").ok());
    EXPECT_EQ(readBytes(data() / "lvl"), "");
}

// Written out, the refused entry would read back as two, and its second half would act as a scene
// setting. A lone carriage return is refused too, since the reader also splits there.
TEST_F(StorageCommonTest, EntryWithLineBreakIsRefusedAndOldListKept) {
    ASSERT_TRUE(StorageCommon::saveStringList(StringList{"LEVEL_INTRO_CODE_0=hello"}, "intro").ok());
    auto status = StorageCommon::saveStringList(StringList{"LEVEL_INTRO_CODE_0=a\nSCENE_NAME_TYPE=CAVE"}, "intro");
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(listOf("intro"), StringList{"LEVEL_INTRO_CODE_0=hello"});
    EXPECT_FALSE(StorageCommon::insertItemInStringListAndSave("x\ry", "intro").ok());
    EXPECT_EQ(listOf("intro"), StringList{"LEVEL_INTRO_CODE_0=hello"});
}

// Both old copies of "A" go before the new one is appended, so A, B, A becomes B, A.
TEST_F(StorageCommonTest, InsertMovesTheOnlyCopyToTheEnd) {
    ASSERT_TRUE(StorageCommon::saveStringList(StringList{"A", "B", "A"}, "lvl").ok());
    ASSERT_TRUE(StorageCommon::insertItemInStringListAndSave("A", "lvl").ok());
    EXPECT_EQ(listOf("lvl"), (StringList{"B", "A"}));
}

TEST_F(StorageCommonTest, InsertIntoMissingFileCreatesIt) {
    ASSERT_TRUE(StorageCommon::insertItemInStringListAndSave("USE_FOG_ON_SCENE=TRUE", "lvl").ok());
    EXPECT_EQ(readBytes(data() / "lvl"), "USE_FOG_ON_SCENE=TRUE\n");
}

// removeContaining matches part of an entry and removeEqual the whole, so removing "K=1" leaves
// "K=10". Kept entries stay in order and additions follow them; an added entry that is already
// there moves to the end. A missing file is created when there is something to add, unless Skip is
// given. A list that loses its last entry stays as an empty file instead of vanishing.
TEST_F(StorageCommonTest, ReplaceEntriesRemovesThenAddsInOneWrite) {
    using Change = StorageCommon::EntryChange;
    using When = Change::WhenMissing;
    struct Case {
        const char* what;
        std::optional<StringList> before;
        Change change;
        std::optional<StringList> after;
    } cases[] = {
        {"sky replaced", StringList{"A", "USE_SKY_FOR_LEVEL=1", "B"},
         Change{.removeContaining = {"USE_SKY_FOR_LEVEL="}, .add = {"USE_SKY_FOR_LEVEL=4"}},
         StringList{"A", "B", "USE_SKY_FOR_LEVEL=4"}},
        {"equal only", StringList{"K=1", "K=10", "K=1"}, Change{.removeEqual = {"K=1"}, .add = {"K=2"}},
         StringList{"K=10", "K=2"}},
        {"added entry is not doubled", StringList{"X", "Y"}, Change{.add = {"X"}}, StringList{"Y", "X"}},
        {"two additions keep their order", std::nullopt, Change{.add = {"L=1", "E=2"}}, StringList{"L=1", "E=2"}},
        {"missing file skipped", std::nullopt, Change{.add = {"S=1"}, .whenMissing = When::Skip}, std::nullopt},
        {"nothing to add leaves a missing file missing", std::nullopt, Change{.removeEqual = {"A"}}, std::nullopt},
        {"everything removed leaves an empty list", StringList{"A"}, Change{.removeEqual = {"A"}}, StringList{}},
    };
    for (const Case& c : cases) {
        // Starts each case without a file; deleting a missing one succeeds, so the first round
        // passes as well.
        ASSERT_TRUE(StorageCommon::deleteFile("lvl").ok());
        if (c.before) {
            ASSERT_TRUE(StorageCommon::saveStringList(*c.before, "lvl").ok()) << c.what;
        }
        ASSERT_TRUE(StorageCommon::replaceEntries("lvl", c.change).ok()) << c.what;
        auto now = StorageCommon::getStringList("lvl", true);
        ASSERT_TRUE(now.ok()) << c.what;
        // Compares optionals, so a missing file and an empty list don't pass for each other.
        EXPECT_EQ(*now, c.after) << c.what;
    }
}

// The failure comes at the rename, after the removal and addition have been worked out. The old
// sky entry must still be there: a replacement done as two writes could lose it.
TEST_F(StorageCommonTest, FailedReplaceKeepsTheWholeOldList) {
    ASSERT_TRUE(StorageCommon::saveStringList(StringList{"A", "USE_SKY_FOR_LEVEL=1"}, "lvl").ok());
    engine::AtomicFile::failAtForTests(engine::AtomicFile::FailStep::Rename);
    const auto st = StorageCommon::replaceEntries(
        "lvl", {.removeContaining = {"USE_SKY_FOR_LEVEL="}, .add = {"USE_SKY_FOR_LEVEL=2"}});
    // Switched off before the checks, so the refusal tested further down is due to the line break
    // and not to the forced failure.
    engine::AtomicFile::failAtForTests(engine::AtomicFile::FailStep::None);
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(listOf("lvl"), (StringList{"A", "USE_SKY_FOR_LEVEL=1"}));
    // An entry with a line break is refused before anything is written.
    EXPECT_FALSE(StorageCommon::replaceEntries("lvl", {.add = {"two\nlines"}}).ok());
    EXPECT_EQ(listOf("lvl"), (StringList{"A", "USE_SKY_FOR_LEVEL=1"}));
}

// Deleting from a missing list succeeds in both matching modes and, unlike inserting, must not
// create the file.
TEST_F(StorageCommonTest, DeleteFromMissingFileLeavesNoFile) {
    ASSERT_TRUE(StorageCommon::deleteItemInStringListAndSave("USE_FOG_ON_SCENE=TRUE", "lvl").ok());
    ASSERT_TRUE(StorageCommon::deleteItemInStringListAndSave("X", "lvl", false).ok());
    EXPECT_FALSE(StorageCommon::fileExists("lvl"));
}

// With false, "X" matches anywhere in an entry and also removes "AXB"; with true it removes just
// the entry equal to it.
TEST_F(StorageCommonTest, DeleteBySubstringAndByEquality) {
    ASSERT_TRUE(StorageCommon::saveStringList(StringList{"AXB", "X", "Y"}, "lvl").ok());
    ASSERT_TRUE(StorageCommon::saveStringList(StringList{"AXB", "X", "Y"}, "lvl2").ok());
    ASSERT_TRUE(StorageCommon::deleteItemInStringListAndSave("X", "lvl", false).ok());
    EXPECT_EQ(listOf("lvl"), StringList{"Y"});
    ASSERT_TRUE(StorageCommon::deleteItemInStringListAndSave("X", "lvl2", true).ok());
    EXPECT_EQ(listOf("lvl2"), (StringList{"AXB", "Y"}));
}

// The same guarantee for an insert: a failed rename leaves the previous list, without the new
// entry.
TEST_F(StorageCommonTest, FailedChangeKeepsTheOldList) {
    ASSERT_TRUE(StorageCommon::saveStringList(StringList{"A", "B"}, "lvl").ok());
    engine::AtomicFile::failAtForTests(engine::AtomicFile::FailStep::Rename);
    auto status = StorageCommon::insertItemInStringListAndSave("C", "lvl");
    engine::AtomicFile::failAtForTests(engine::AtomicFile::FailStep::None);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(listOf("lvl"), (StringList{"A", "B"}));
}

// Works on a list in memory: matching is by substring, the result is a new list, and none in gives
// none out.
TEST_F(StorageCommonTest, DeleteLineInListLeavesInputAlone) {
    const StringList input{"AXB", "X", "Y"};
    auto out = StorageCommon::deleteLineInStringList(input, "X");
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, StringList{"Y"});
    EXPECT_EQ(input.size(), 3u);
    EXPECT_FALSE(StorageCommon::deleteLineInStringList(std::nullopt, "X").has_value());
}

// No match gives an empty text, and splitting an empty text gives an empty value again, so the two
// calls can be chained without a check. A StringList is searched directly, while a std::string is
// taken as a file name; a missing file also gives an empty text.
TEST_F(StorageCommonTest, FindLineByFilterInListAndFile) {
    const StringList list{"LEVEL_LIGHT_COLOR=FFEEDDFF", "USE_SKY_FOR_LEVEL=2"};
    EXPECT_EQ(StorageCommon::getCompleteLineInStringListByFilter(list, "USE_SKY"), "USE_SKY_FOR_LEVEL=2");
    EXPECT_EQ(StorageCommon::getCompleteLineInStringListByFilter(list, "SCENE_NAME_TYPE="), "");
    EXPECT_EQ(StorageCommon::getSplittedAfterFirstValueFromLine(
                  StorageCommon::getCompleteLineInStringListByFilter(list, "SCENE_NAME_TYPE="), '='),
              "");
    ASSERT_TRUE(StorageCommon::saveStringList(list, "lvl").ok());
    EXPECT_EQ(StorageCommon::getCompleteLineInStringListByFilter(std::string("lvl"), "LIGHT"),
              "LEVEL_LIGHT_COLOR=FFEEDDFF");
    EXPECT_EQ(StorageCommon::getCompleteLineInStringListByFilter(std::string("none"), "LIGHT"), "");
}

// Shows why numbered settings need the exact mode: searching for code 1 by substring also finds
// code 11. The file variant follows the same two modes and answers false for a missing file.
TEST_F(StorageCommonTest, MembershipInListAndFile) {
    const StringList list{"PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=11"};
    EXPECT_TRUE(StorageCommon::isItemStringInStringList(list, "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=1", false));
    EXPECT_FALSE(StorageCommon::isItemStringInStringList(list, "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=1", true));
    EXPECT_TRUE(StorageCommon::isItemStringInStringList(list, "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=11", true));
    EXPECT_FALSE(StorageCommon::isItemStringInStringListTypeFile("none", "X", false));
    ASSERT_TRUE(StorageCommon::saveStringList(list, "lvl").ok());
    EXPECT_TRUE(StorageCommon::isItemStringInStringListTypeFile("lvl", "=11", false));
    EXPECT_FALSE(StorageCommon::isItemStringInStringListTypeFile("lvl", "=11", true));
}

// The value runs from the first separator to the second, so "KEY=a=b" yields "a" and the rest is
// dropped. Without a separator the result is empty, not the whole line.
TEST(SplitAfterFirst, Cases) {
    struct Case {
        const char* line;
        char sep;
        const char* value;
    };
    const Case cases[] = {{"LEVEL_LIGHT_COLOR=FFEEDDFF", '=', "FFEEDDFF"},
                          {"A=b=c", '=', "b"},
                          {"KEY=a=b", '=', "a"},
                          {"", '=', ""},
                          {"NOSEPARATOR", '=', ""},
                          {"KEY=", '=', ""},
                          {"a_b_c", '_', "b"}};
    for (const auto& c : cases)
        EXPECT_EQ(StorageCommon::getSplittedAfterFirstValueFromLine(c.line, c.sep), c.value) << c.line;
}

// With false the argument is a full path, but just its last part is used and looked up in the data
// folder. That is why the existing file elsewhere comes back as missing.
TEST_F(StorageCommonTest, FullPathListUsesTheNameInTheDataFolder) {
    ASSERT_TRUE(StorageCommon::saveStringList(StringList{"A"}, "lvl").ok());
    auto viaPath = StorageCommon::getStringList((data() / "lvl").string(), false);
    ASSERT_TRUE(viaPath.ok());
    ASSERT_TRUE(viaPath->has_value());
    // One star opens the result, the other the optional list inside it.
    EXPECT_EQ(**viaPath, StringList{"A"});
    // A full path elsewhere whose name is not in the data folder counts as missing.
    writeBytes(root_ / "elsewhere", "B\n");
    auto outside = StorageCommon::getStringList((root_ / "elsewhere").string(), false);
    ASSERT_TRUE(outside.ok());
    EXPECT_FALSE(outside->has_value());
}

// --- level files ----------------------------------------------------------------------------

TEST_F(StorageCommonTest, FirstFreeLevelFollowsTheHighestNumber) {
    // The first free level is the highest number plus one, so a gap is not filled: levels 0, 1 and
    // 3 give 4. The count is the number of matching files, whatever their number part says.
    // Unreadable, negative and overflowing numbers are therefore counted but don't raise the first
    // free level: 2, -7 and 99999999999 give 3 and 3.
    struct Case {
        std::vector<std::string> files;
        int firstFree;
        int count;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{"id_GAME_LEVELS_0_G", "id_GAME_LEVELS_1_G", "id_GAME_LEVELS_3_G"}, 4, 3},
        {{"id_GAME_LEVELS_4_G"}, 5, 1},
        {{"id_GAME_LEVELS_0_G"}, 1, 1},
        {{"id_GAME_LEVELS_0_G", "id_GAME_LEVELS_1_G", "id_GAME_LEVELS_2_G"}, 3, 3},
        {{"id_GAME_LEVELS_10_G", "id_GAME_LEVELS_9_G", "other_GAME_LEVELS_2_H"}, 11, 3},
        {{"id_GAME_LEVELS_x_G", "id_GAME_LEVELS_"}, 0, 2},
        {{"id_GAME_LEVELS_2_G", "id_GAME_LEVELS_-7_G", "id_GAME_LEVELS_99999999999_G"}, 3, 3},
    };
    for (const auto& c : cases) {
        // Clears the previous case's files, which would otherwise add to the count and the highest
        // number.
        ASSERT_TRUE(StorageCommon::DeleteAllFileInFolder(data()).ok());
        for (const auto& f : c.files) touch(f);
        EXPECT_EQ(StorageCommon::getFirtsFreeLevelToCreate(), c.firstFree) << ::testing::PrintToString(c.files);
        EXPECT_EQ(StorageCommon::getSavedGamesLevelsNumber(), c.count) << ::testing::PrintToString(c.files);
    }
}

// Level files are ordered by number, so 2 comes before 10. The generic listing sorts by name,
// which puts 10 before 2.
TEST_F(StorageCommonTest, LevelListingIsOrderedByLevelNumberAndSkipsHousekeeping) {
    for (auto name : {"id_GAME_LEVELS_10_G", "id_GAME_LEVELS_2_G", "id_GAME_LEVELS_0_G", "id_GAME_COMPLETE_G",
                      "raceDoneList", ".forgeon-tmp-id_GAME_LEVELS_5_G.abc123"})
        touch(name);
    // A folder whose name looks like a level file; it must appear in neither listing.
    std::filesystem::create_directory(data() / "x_GAME_LEVELS_7_dir");
    auto files = StorageCommon::getAllSavedGameLevelFiles();
    EXPECT_EQ(files, (std::vector<std::string>{(data() / "id_GAME_LEVELS_0_G").string(),
                                               (data() / "id_GAME_LEVELS_2_G").string(),
                                               (data() / "id_GAME_LEVELS_10_G").string()}));
    auto generic = StorageCommon::getAllSavedGenericFiles("_GAME_");
    EXPECT_EQ(generic, (std::vector<std::string>{(data() / "id_GAME_COMPLETE_G").string(),
                                                 (data() / "id_GAME_LEVELS_0_G").string(),
                                                 (data() / "id_GAME_LEVELS_10_G").string(),
                                                 (data() / "id_GAME_LEVELS_2_G").string()}));
    // The marker and the temporary file both contain "forgeon", so an empty result shows that the
    // storage's own files are left out even when the filter matches them.
    EXPECT_TRUE(StorageCommon::getAllSavedGenericFiles("forgeon").empty());
}

}  // namespace
