/*
 * Exercises the key-value store through real files, with a fresh folder for each test. A value is
 * usually written through one Preferences object and read back through another opened on the same
 * path, so the checks see the file and not what the first object remembers. Damaged or unsupported
 * content is put in place as raw bytes before the store opens. The two fixtures near the end turn
 * to the process-wide shared store, whose file moves with the configured folder, so they work on
 * the folders that StorageFixture supplies.
 */
#include "engine/platform/Preferences.h"

#include "TempFolder.h"

namespace {

using engine::Preferences;
using forgeon::testing::readBytes;
using forgeon::testing::StorageFixture;
using forgeon::testing::TempFolder;
using forgeon::testing::writeBytes;

TEST(Preferences, ValuesSurviveReopening) {
    TempFolder dir;
    const auto file = dir / "preferences.json";
    {
        // The inner scope destroys this store before the second one opens, so the reads below can
        // rely on nothing but the file.
        Preferences p(file);
        ASSERT_TRUE(p.setString("GAME_NAME", "Zombies").ok());
        ASSERT_TRUE(p.setInt("AVATAR_CODE", 7).ok());
        // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
        // negating that literal would give a wider type.
        ASSERT_TRUE(p.setInt("NEG", -2147483647 - 1).ok());
    }
    Preferences again(file);
    EXPECT_EQ(again.getString("GAME_NAME"), "Zombies");
    EXPECT_EQ(again.getInt("AVATAR_CODE"), 7);
    EXPECT_EQ(again.getInt("NEG"), -2147483647 - 1);
    // Keys come back in the order they were first set; a sorted list would start with AVATAR_CODE.
    EXPECT_EQ(again.keys(), (std::vector<std::string>{"GAME_NAME", "AVATAR_CODE", "NEG"}));
}

TEST(Preferences, AbsentAndMismatchedKindsGiveTheFallback) {
    TempFolder dir;
    Preferences p(dir / "p.json");
    p.setString("text", "5");
    p.setInt("number", 5);
    EXPECT_EQ(p.getString("missing"), "");
    EXPECT_EQ(p.getString("missing", "dflt"), "dflt");
    EXPECT_EQ(p.getInt("missing"), 0);
    // The text "5" is not converted to a number: a value of the other kind counts as absent, so
    // the fallback -1 comes back.
    EXPECT_EQ(p.getInt("text", -1), -1);
    EXPECT_EQ(p.getString("number", "none"), "none");
    EXPECT_TRUE(p.hasKey("number"));
    EXPECT_FALSE(p.hasKey("Number"));
}

TEST(Preferences, OverwriteKeepsPositionAndCanChangeKind) {
    TempFolder dir;
    Preferences p(dir / "p.json");
    p.setString("a", "1");
    p.setString("b", "2");
    // The second write to "a" turns a string into an int in its old place, so the order stays a, b
    // and not b, a.
    p.setInt("a", 3);
    Preferences again(dir / "p.json");
    EXPECT_EQ(again.keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(again.getInt("a"), 3);
}

TEST(Preferences, DeleteKeyAndDeleteAllAreWritten) {
    TempFolder dir;
    Preferences p(dir / "p.json");
    p.setString("PLAYER_NICK", "kel");
    p.setString("GAME_NAME", "Zombies");
    ASSERT_TRUE(p.deleteKey("PLAYER_NICK").ok());
    // A temporary store reads the file while p is still alive, so the deletion has to be on disk
    // by the time deleteKey returns.
    EXPECT_FALSE(Preferences(dir / "p.json").hasKey("PLAYER_NICK"));
    EXPECT_TRUE(Preferences(dir / "p.json").hasKey("GAME_NAME"));
    ASSERT_TRUE(p.deleteAll().ok());
    Preferences again(dir / "p.json");
    EXPECT_TRUE(again.keys().empty());
    EXPECT_EQ(again.getString("GAME_NAME"), "");
}

TEST(Preferences, CorruptFileIsEmptyAndKeptUntilTheNextChange) {
    TempFolder dir;
    const auto file = dir / "p.json";
    const std::string garbage = "{\"GAME_NAME\": \"Zomb";
    writeBytes(file, garbage);
    Preferences p(file);
    EXPECT_TRUE(p.loadedFromCorruptFile());
    EXPECT_FALSE(p.hasKey("GAME_NAME"));
    EXPECT_EQ(readBytes(file), garbage);  // reading destroys nothing

    ASSERT_TRUE(p.setString("GAME_NAME", "New").ok());
    EXPECT_EQ(readBytes(dir / "p.json.corrupt"), garbage);
    EXPECT_EQ(Preferences(file).getString("GAME_NAME"), "New");
}

TEST(Preferences, UnsupportedValuesAreSkippedNotFatal) {
    TempFolder dir;
    // Only "a" and "e" can be held as a string or an int: 1.5 has a fraction, [1] is an array and
    // 99999999999 is beyond the 32-bit range.
    writeBytes(dir / "p.json", R"({"a": "x", "b": 1.5, "c": [1], "d": 99999999999, "e": 4})");
    Preferences p(dir / "p.json");
    EXPECT_FALSE(p.loadedFromCorruptFile());
    EXPECT_EQ(p.keys(), (std::vector<std::string>{"a", "e"}));
}

TEST(Preferences, FailedWriteReportsAndKeepsOldFile) {
    TempFolder dir;
    const auto file = dir / "p.json";
    Preferences p(file);
    p.setString("GAME_NAME", "Old");
    const std::string before = readBytes(file);
    // The forced failure is set through a static call, not on p, so it is switched back to None
    // before any check and cannot spill into later writes.
    engine::AtomicFile::failAtForTests(engine::AtomicFile::FailStep::Rename);
    auto status = p.setString("GAME_NAME", "New");
    engine::AtomicFile::failAtForTests(engine::AtomicFile::FailStep::None);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(readBytes(file), before);
}

class SharedPreferences : public StorageFixture {};

TEST_F(SharedPreferences, LivesInTheConfigurationFolder) {
    ASSERT_TRUE(Preferences::shared().setString("LANGUAGE_CODE", "fr").ok());
    EXPECT_TRUE(std::filesystem::exists(config() / "preferences.json"));
    // Dropping the shared object means that the next shared() call has to get the value from the
    // file.
    Preferences::resetShared();
    EXPECT_EQ(Preferences::shared().getString("LANGUAGE_CODE"), "fr");
}

TEST_F(SharedPreferences, FollowsAChangeOfConfigurationFolder) {
    Preferences::shared().setString("k", "first");
    ASSERT_TRUE(engine::Folders::configure({data(), root_ / "other"}).ok());
    EXPECT_FALSE(Preferences::shared().hasKey("k"));
}

}  // namespace

namespace {

class SharedPreferencesReload : public forgeon::testing::StorageFixture {};

TEST_F(SharedPreferencesReload, ReconfiguringTheSameFolderRereadsTheFile) {
    engine::Preferences::shared().setString("GAME_NAME", "Before");
    // Another process (or a test) changes the file behind the store's back.
    forgeon::testing::writeBytes(config() / "preferences.json", R"({"GAME_NAME": "After"})");
    // The folders are the same as before, yet the call must still discard what the shared store
    // holds; a cached copy would answer "Before".
    ASSERT_TRUE(engine::Folders::configure({data(), config()}).ok());
    EXPECT_EQ(engine::Preferences::shared().getString("GAME_NAME"), "After");
}

}  // namespace
