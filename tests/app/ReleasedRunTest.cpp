// A run of a released game's bundle folder (`forgeon --released BUNDLE`): its own assets, released
// mode from the first scene on, and folders of its own unless the command line names others.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/ApplicationRun.h"
#include "app/CommandLine.h"
#include "app/ReleasedBundle.h"
#include "engine/core/ClassWideState.h"
#include "storage/flow/ReleasedMode.h"

namespace {

namespace fs = std::filesystem;
using forgeon::app::ReleasedBundle;

// Sets an environment variable for the test's life and puts the old value back.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; the tests pass
    // string literals. The old value is copied, because the text getenv returns may change once
    // the variable is set again.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would put the old value back a second time, at a moment of its own.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    // Empty when the variable was not set, in which case the destructor removes it.
    std::optional<std::string> old_;
};

// Builds a bundle folder and a script below a temporary root and starts the application on them
// in-process. The script is itself part of the check: an exit code of 0 says that the menu scene,
// both texts and the hidden back button were found.
class ReleasedRun : public ::testing::Test {
protected:
    ReleasedRun() {
        // A folder of this run's own: two suites on one machine must not share it.
        std::string pattern = (fs::temp_directory_path() / ("forgeon-released-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-XXXXXX")).string();
        // mkdtemp creates the folder and writes the chosen letters over the XXXXXX in place, so
        // the pattern holds the real path afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        root = pattern;
        bundle = root / "Outbreak-linux-x86_64";
        // The bundle starts with an empty resources folder and no catalogue. The test of refused
        // bundles relies on that for its first run.
        fs::create_directories(bundle / "share" / "forgeon" / "resources");
        std::ofstream(root / "script.txt") << "expect scene RealGameMainmenu\n"
                                              "frames 2\n"
                                              "expect text TextGameName Out break\n"
                                              "expect text TextGameDescription Walkers.\n"
                                              "expect active ButtonBackMainMenu no\n";
    }
    ~ReleasedRun() override {
        engine::resetClassWideState();
        fs::remove_all(root);
    }
    // The shipped catalogue with a delivered game (or none), as a bundle carries it.
    void writeCatalogue(const std::string& uid, const std::string& game) {
        std::ifstream in(fs::path(FORGEON_SOURCE_DIR) / "assets" / "GameDataScriptableDefault.json");
        nlohmann::json catalogue = nlohmann::json::parse(in);
        catalogue["downloadedGameData"]["uniqueId"] = uid;
        catalogue["downloadedGameData"]["gameName"] = game;
        // Each entry is a name, a question mark and the content. Two plain strings in braces make
        // a JSON array here, not a key with its value.
        catalogue["downloadedGameData"]["gameDataListGlobal"] = {"FOREST_LEVEL_DATA_0_0?SCENE_NAME_TYPE=FOREST",
                                                                 "EXT_DATA_INFO_TOTAL_LEVELS_NUMBER?1"};
        std::ofstream(bundle / "share" / "forgeon" / "GameDataScriptableDefault.json") << catalogue.dump(2);
        // The file name carries the game's name unchanged, with its space. The content is the
        // description that the script expects in the menu.
        std::ofstream(bundle / "share" / "forgeon" / "resources" / (uid + "_gameDescription_" + game)) << "Walkers.\n";
    }
    // Without an argument the data folder option stays unset and the run has to choose its own.
    // The output streams are not emptied here, so a test that runs twice must clear err itself.
    int run(std::optional<fs::path> dataDir = std::nullopt) {
        forgeon::app::RunOptions o;
        o.headless = true;
        o.released = bundle.string();
        if (dataDir) o.dataDir = dataDir->string();
        o.deviceId = "releaseddevice01";
        o.script = (root / "script.txt").string();
        return forgeon::app::runWithOptions(o, out, err);
    }
    fs::path root;
    fs::path bundle;
    std::ostringstream out, err;
};

TEST_F(ReleasedRun, TheFirstStartUnpacksTheGameIntoFoldersOfItsOwn) {
    // These locals are destroyed before the fixture is, so the environment is back to its old
    // state when the root is removed.
    ScopedEnv data("XDG_DATA_HOME", (root / "xdg-data").string());
    ScopedEnv config("XDG_CONFIG_HOME", (root / "xdg-config").string());
    writeCatalogue("relgame00001", "Out break");
    ASSERT_EQ(run(), 0) << err.str() << out.str();
    // The package's name holds the game's name as it is; the folder's name is the safe form.
    const fs::path own = root / "xdg-data" / "forgeon-games" / "relgame00001_Out_break";
    EXPECT_TRUE(fs::is_regular_file(own / "relgame00001_GAME_COMPLETE_Out break"));
    EXPECT_TRUE(fs::is_regular_file(own / "relgame00001_gameDescription_Out break"));
    EXPECT_TRUE(fs::is_directory(root / "xdg-config" / "forgeon-games" / "relgame00001_Out_break"));
    EXPECT_FALSE(fs::exists(root / "xdg-data" / "forgeon")) << "the maker's own data folder is never touched";
    EXPECT_TRUE(forgeon::storage::ReleasedMode::isReleasedRun());
}

TEST_F(ReleasedRun, TheDataFolderOnTheCommandLineWins) {
    ScopedEnv data("XDG_DATA_HOME", (root / "xdg-data").string());
    ScopedEnv config("XDG_CONFIG_HOME", (root / "xdg-config").string());
    writeCatalogue("relgame00001", "Out break");
    ASSERT_EQ(run(root / "chosen"), 0) << err.str();
    EXPECT_TRUE(fs::is_regular_file(root / "chosen" / "relgame00001_GAME_COMPLETE_Out break"));
    // The default folder must not appear beside the chosen one either.
    EXPECT_FALSE(fs::exists(root / "xdg-data" / "forgeon-games" / "relgame00001_Out_break"));
}

// Two bundles are refused with the same exit code but for different reasons: the first has no
// catalogue at all, the second has one that names no game.
TEST_F(ReleasedRun, AFolderThatHoldsNoReleasedGameIsABadInvocation) {
    ScopedEnv data("XDG_DATA_HOME", (root / "xdg-data").string());
    EXPECT_EQ(run(), 2);
    EXPECT_NE(err.str().find("holds no released game"), std::string::npos) << err.str();
    writeCatalogue("", "");
    // Without this the text of the first refusal would still be in the stream when the second is
    // searched.
    err.str("");
    EXPECT_EQ(run(), 2);
    EXPECT_NE(err.str().find("names no game"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(root / "xdg-data")) << "nothing is created for a refused bundle";
}

// Slashes become underscores and dots stay, so "../../etc" turns into one plain folder name that
// leads nowhere else. A leading dot gets an underscore before it, which keeps the folder from
// being hidden. Replacement works byte by byte: in "Città é" the two accented letters take two
// bytes each in UTF-8 and the space one, which gives the five underscores after "Citt".
TEST(ReleasedBundleNames, FolderNamesAreSafeWhateverTheGameIsCalled) {
    const struct {
        const char* uid;
        const char* game;
        const char* folder;
    } cases[] = {
        {"relgame00001", "Outbreak", "relgame00001_Outbreak"},
        {"relgame00001", "../../etc", "relgame00001_.._.._etc"},
        {"", "", "_"},
        {".hidden", "x", "_.hidden_x"},
        {"id", "Città é", "id_Citt_____"},
    };
    for (const auto& c : cases) {
        ReleasedBundle b;
        b.uniqueId = c.uid;
        b.gameName = c.game;
        EXPECT_EQ(b.folderName(), c.folder) << c.game;
    }
}

}  // namespace
