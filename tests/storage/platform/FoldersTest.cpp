/*
 * Tests how Folders chooses, creates, marks and refuses the data, configuration and state folders.
 * Folders keeps its configuration in static state, so the fixture resets it before and after each
 * test, and every path used lies below a temporary root. A test either calls configure with
 * explicit paths or redirects the XDG variables and lets the defaults apply, then checks both the
 * reported paths and what is on disk. The marker file .forgeon-data is central: it lets a folder
 * that already has content be accepted again.
 */
#include "engine/platform/Folders.h"

#include "TempFolder.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::FolderOptions;
using engine::Folders;
using forgeon::testing::namesIn;
using forgeon::testing::TempFolder;
using forgeon::testing::writeBytes;

class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override { Folders::resetForTests(); }
    void TearDown() override { Folders::resetForTests(); }
    TempFolder root;
};

TEST_F(FoldersTest, CreatesAndMarksMissingDataFolder) {
    // Neither "a" nor "a/data" exists yet, so this also covers creating the missing parent.
    auto status = Folders::configure({root / "a" / "data", root / "cfg"});
    ASSERT_TRUE(status.ok()) << status.error;
    EXPECT_EQ(Folders::dataFolder(), root / "a" / "data");
    EXPECT_EQ(Folders::configFolder(), root / "cfg");
    EXPECT_TRUE(std::filesystem::is_regular_file(root / "a" / "data" / ".forgeon-data"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "cfg"));
}

TEST_F(FoldersTest, AdoptsEmptyExistingFolder) {
    std::filesystem::create_directory(root / "empty");
    ASSERT_TRUE(Folders::configure({root / "empty", root / "cfg"}).ok());
    EXPECT_EQ(namesIn(root / "empty"), std::vector<std::string>{".forgeon-data"});
}

// A folder with someone else's files must never become the data folder. The refusal has to name
// the folder and the reason, add no marker to it, leave the earlier configuration in force and not
// create the new configuration folder.
TEST_F(FoldersTest, RefusesForeignNonEmptyFolderAndKeepsPreviousConfiguration) {
    ASSERT_TRUE(Folders::configure({root / "mine", root / "cfg"}).ok());
    std::filesystem::create_directory(root / "home");
    writeBytes(root / "home" / "thesis.odt", "precious");

    auto status = Folders::configure({root / "home", root / "cfg2"});
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error.find((root / "home").string()), std::string::npos) << status.error;
    EXPECT_NE(status.error.find("not empty"), std::string::npos) << status.error;
    EXPECT_EQ(namesIn(root / "home"), std::vector<std::string>{"thesis.odt"});
    EXPECT_EQ(Folders::dataFolder(), root / "mine");
    EXPECT_FALSE(std::filesystem::exists(root / "cfg2"));
}

TEST_F(FoldersTest, AcceptsMarkedNonEmptyFolder) {
    ASSERT_TRUE(Folders::configure({root / "data", root / "cfg"}).ok());
    writeBytes(root / "data" / "abc_GAME_LEVELS_0_x", "SCENE_NAME_TYPE=CAVE\n");
    // Forgetting the configuration imitates a new run: the second configure has only the marker on
    // disk to tell that this non-empty folder is its own.
    Folders::resetForTests();
    EXPECT_TRUE(Folders::configure({root / "data", root / "cfg"}).ok());
}

TEST_F(FoldersTest, DataPathThatIsAFileIsRefused) {
    writeBytes(root / "file", "x");
    EXPECT_FALSE(Folders::configure({root / "file", root / "cfg"}).ok());
}

TEST_F(FoldersTest, DefaultsFollowXdgVariables) {
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // The values are copied because setenv may invalidate what getenv returned. Afterwards the old
    // pointers serve only as a test for null, which tells a variable that was unset from one that
    // was empty.
    std::string keepData = oldData ? oldData : "", keepConfig = oldConfig ? oldConfig : "";
    ::setenv("XDG_DATA_HOME", (root / "xd").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "xc").c_str(), 1);
    // No configure call comes first: asking for the folder is enough to settle on the default, and
    // the marker check below shows that it was also created.
    EXPECT_EQ(Folders::dataFolder(), root / "xd" / "forgeon");
    EXPECT_EQ(Folders::configFolder(), root / "xc" / "forgeon");
    EXPECT_TRUE(std::filesystem::exists(root / "xd" / "forgeon" / ".forgeon-data"));
    // Relative values are ignored, as the XDG rules require.
    ::setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_NE(Folders::defaultDataFolder(), std::filesystem::path("relative") / "forgeon");
    if (oldData) ::setenv("XDG_DATA_HOME", keepData.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
    if (oldConfig) ::setenv("XDG_CONFIG_HOME", keepConfig.c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
}

// Points XDG_CONFIG_HOME and XDG_STATE_HOME below `root` for the life of the object.
class XdgFolders {
public:
    explicit XdgFolders(const std::filesystem::path& root) {
        for (const auto& [variable, folder] : {std::pair{"XDG_CONFIG_HOME", "xc"}, std::pair{"XDG_STATE_HOME", "xs"}}) {
            const char* was = std::getenv(variable);
            // An unset variable is kept as nullopt and an empty one as an empty string, so the
            // destructor can restore either exactly.
            kept_.emplace_back(variable, was ? std::optional<std::string>(was) : std::nullopt);
            ::setenv(variable, (root / folder).c_str(), 1);
        }
    }
    // Runs as well when an ASSERT leaves the test body early, so the changed variables do not leak
    // into later tests.
    ~XdgFolders() {
        for (const auto& [variable, was] : kept_) {
            if (was) ::setenv(variable, was->c_str(), 1);
            else ::unsetenv(variable);
        }
    }

private:
    // The names point at string literals, which live as long as the program; the old values are
    // owned copies.
    std::vector<std::pair<const char*, std::optional<std::string>>> kept_;
};

TEST_F(FoldersTest, StateFolderFollowsXdgStateHomeAndStaysInsideAGivenConfigurationFolder) {
    XdgFolders xdg(root.path());
    EXPECT_EQ(Folders::stateFolder(), root / "xs" / "forgeon");
    EXPECT_TRUE(std::filesystem::is_directory(root / "xs" / "forgeon"));
    // Giving only the data folder leaves the configuration folder at its default, so the state
    // folder still follows XDG_STATE_HOME.
    ASSERT_TRUE(Folders::configure({root / "data", std::nullopt}).ok());
    EXPECT_EQ(Folders::stateFolder(), root / "xs" / "forgeon");
    // A run given its configuration folder keeps its state there, never in the home.
    ASSERT_TRUE(Folders::configure({root / "data", root / "cfg"}).ok());
    EXPECT_EQ(Folders::stateFolder(), root / "cfg");
}

TEST_F(FoldersTest, StateMovesOverFromTheConfigurationFolderOnceAndNeverOverAnything) {
    XdgFolders xdg(root.path());
    // These are the default configuration and state folders under the redirected variables. They
    // are filled before configure runs, as an earlier run might have left them.
    const auto cfg = root / "xc" / "forgeon", st = root / "xs" / "forgeon";
    writeBytes(cfg / "journals" / "a.journal", "undo steps");
    writeBytes(cfg / "backups" / "old.zip", "old backup");
    writeBytes(st / "backups" / "new.zip", "new backup");
    writeBytes(cfg / "preferences.json", "{}");
    ASSERT_TRUE(Folders::configure({root / "data", std::nullopt}).ok());

    // Three cases in one call: "journals" exists only in the old place and moves, "backups" exists
    // in both and stays, "absent" exists in neither. The result is empty for each of them, so a
    // skipped entry is not reported. preferences.json is not in the list and must stay put.
    EXPECT_TRUE(Folders::moveIntoStateFolder({"journals", "backups", "absent"}).empty());
    EXPECT_EQ(namesIn(st / "journals"), std::vector<std::string>{"a.journal"});
    EXPECT_FALSE(std::filesystem::exists(cfg / "journals"));
    // What the state folder already holds wins; the old entry stays where it was.
    EXPECT_EQ(namesIn(st / "backups"), std::vector<std::string>{"new.zip"});
    EXPECT_EQ(namesIn(cfg / "backups"), std::vector<std::string>{"old.zip"});
    EXPECT_TRUE(std::filesystem::exists(cfg / "preferences.json"));
    // When both are one folder nothing moves.
    ASSERT_TRUE(Folders::configure({root / "data", cfg}).ok());
    // With cfg given explicitly the state folder is cfg too, so source and destination are the
    // same path and old.zip must survive the call.
    EXPECT_TRUE(Folders::moveIntoStateFolder({"backups"}).empty());
    EXPECT_EQ(namesIn(cfg / "backups"), std::vector<std::string>{"old.zip"});
}

TEST(FoldersNames, ReservedNames) {
    EXPECT_TRUE(Folders::isReservedName(".forgeon-data"));
    EXPECT_TRUE(Folders::isReservedName(".forgeon-tmp-abc.123456"));
    EXPECT_FALSE(Folders::isReservedName("raceDoneList"));
    // The marker name counts only as the whole name, not as the ending of a longer one.
    EXPECT_FALSE(Folders::isReservedName("x.forgeon-data"));
}

}  // namespace
