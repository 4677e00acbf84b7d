/*
 * Checks where a start without folder options puts its files, and that journals and backups found
 * in the configuration folder move to the state folder. The fixture points the three XDG variables
 * below a temporary root and makes the folder settings start afresh, so the defaults resolve there
 * and not in the user's home. The test fills the old place, configures twice as two starts would,
 * and looks at both places after the first.
 */
#include "app/ProgramFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/ClassWideState.h"
#include "engine/platform/Folders.h"
#include "net/DataBackup.h"
#include "storage/EditJournal.h"

namespace {

namespace fs = std::filesystem;

// The default folders of a first start, below a fresh folder through the XDG variables.
class ProgramFolders : public ::testing::Test {
protected:
    ProgramFolders() {
        root = fs::temp_directory_path() / ("forgeon-folders-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // The old value is copied before it is overwritten. An empty optional records that the
        // variable was not set, which the destructor must undo with unsetenv, since an empty value
        // is not the same as none.
        for (const auto& [variable, folder] : xdg) {
            const char* was = std::getenv(variable);
            kept.emplace_back(variable, was ? std::optional<std::string>(was) : std::nullopt);
            ::setenv(variable, (root / folder).c_str(), 1);
        }
        // Done after the variables are set, so that folders worked out earlier in this process are
        // not used again.
        engine::Folders::resetForTests();
    }
    ~ProgramFolders() override {
        for (const auto& [variable, was] : kept) {
            if (was) ::setenv(variable, was->c_str(), 1);
            else ::unsetenv(variable);
        }
        // The variables have their old values by now, so folders resolved after this reset no
        // longer point below the root that is about to go.
        engine::resetClassWideState();
        engine::Folders::resetForTests();
        fs::remove_all(root);
    }
    static void put(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // Initialised before the constructor body, which loops over it to set the variables.
    const std::pair<const char*, const char*> xdg[3] = {
        {"XDG_DATA_HOME", "share"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_STATE_HOME", "state"}};
    std::vector<std::pair<const char*, std::optional<std::string>>> kept;
    fs::path root;
};

TEST_F(ProgramFolders, TheFirstStartMovesJournalsAndBackupsFromTheConfigurationToTheStateFolder) {
    const fs::path oldPlace = root / "config" / "forgeon", statePlace = root / "state" / "forgeon";
    const fs::path journal = fs::path(forgeon::storage::EditJournal::kFolderName) / "0123456789abcdef.journal";
    const fs::path backup = fs::path(forgeon::net::DataBackup::kFolderName) / "forgeon-data-20261224-010203.zip";
    put(oldPlace / journal, "the undo steps of a level");
    put(oldPlace / backup, "a backup");
    put(oldPlace / "preferences.json", "{}");

    ASSERT_TRUE(forgeon::app::configureProgramFolders({}).ok());
    EXPECT_EQ(engine::Folders::stateFolder(), statePlace);
    EXPECT_EQ(forgeon::net::DataBackup::folder(), statePlace / forgeon::net::DataBackup::kFolderName);
    EXPECT_EQ(forgeon::storage::EditJournal::pathFor("level").parent_path(),
              statePlace / forgeon::storage::EditJournal::kFolderName);
    // Present in the new place and gone from the old one: the files were moved, not copied.
    for (const fs::path& moved : {journal, backup}) {
        EXPECT_TRUE(fs::is_regular_file(statePlace / moved)) << moved;
        EXPECT_FALSE(fs::exists(oldPlace / moved)) << moved;
    }
    // The listing finds the backup under its new path, so older backups can still be restored
    // after the move.
    EXPECT_EQ(forgeon::net::DataBackup::list().size(), 1u);
    // Configuration stays configuration.
    EXPECT_TRUE(fs::exists(oldPlace / "preferences.json"));

    // The next start finds nothing to move and keeps what the state folder holds.
    ASSERT_TRUE(forgeon::app::configureProgramFolders({}).ok());
    EXPECT_TRUE(fs::is_regular_file(statePlace / journal));
}

}  // namespace
