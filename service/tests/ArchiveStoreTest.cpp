/*
 * Checks which archive names the store accepts and what is left on disk when a write fails. Each
 * failure test breaks the folder layout by hand between prepare() and a store() call, then looks
 * at the outcome through load() or the folder itself. Together they pin down that new bytes pass
 * through .incoming before they take the archive's name.
 */
#include "store/ArchiveStore.h"
#include "ServiceFixture.h"

#include <fstream>
#include <iterator>

namespace forgeon::service::testing {
namespace {

TEST(ArchiveStoreTest, OnlyBareNamesAreAcceptable) {
    struct Case {
        std::string name;
        bool acceptable;
    };
    // The limit lies at 255 bytes. Dots alone are refused only as the exact names "." and "..", so
    // "...zip" passes. The explicit length 8 keeps the bytes from the embedded NUL onwards in the
    // name.
    const Case cases[] = {
        {"uid7_Castle_KelCompressed.zip", true},
        {"uid7_\xe5\x9f\x8e\xe5\xa0\xa1_KelCompressed.zip", true},  // UTF-8 game names are normal
        {"name with spaces.zip", true},
        {"...zip", true},
        {std::string(255, 'n'), true},
        {std::string(256, 'n'), false},
        {"", false},
        {".", false},
        {"..", false},
        {"../x.zip", false},
        {"a/b.zip", false},
        {"a\\b.zip", false},
        {std::string("nul\0byte", 8), false},
        {"tab\tname", false},
        {"line\nbreak", false},
        {"del\x7f", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ArchiveStore::isAcceptableName(c.name), c.acceptable);
    }
}

TEST(ArchiveStoreTest, FailedWriteLeavesTheOldArchiveWhole) {
    TemporaryFolder folder;
    ArchiveStore store(folder.path());
    ASSERT_TRUE(store.prepare());
    ASSERT_TRUE(store.store("game.zip", "good old bytes"));

    // Take away the folder for half-written files so the next write cannot even start.
    std::filesystem::remove_all(folder.path() / ".incoming");
    // A plain file under the folder's name also keeps the folder from simply being created again.
    std::ofstream(folder.path() / ".incoming") << "in the way";
    const auto failedStore = store.store("game.zip", "new bytes");
    EXPECT_FALSE(failedStore);
    EXPECT_FALSE(failedStore.error().empty());
    EXPECT_EQ(store.load("game.zip").value_or(""), "good old bytes");
}

TEST(ArchiveStoreTest, FailedRenameRemovesTheTemporaryFile) {
    TemporaryFolder folder;
    ArchiveStore store(folder.path());
    ASSERT_TRUE(store.prepare());
    // A non-empty folder under the target name cannot be replaced by a file.
    std::filesystem::create_directories(store.archiveFolder() / "game.zip" / "inside");
    EXPECT_FALSE(store.store("game.zip", "bytes"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / ".incoming"));
    // The folder under the archive's name is not taken for an archive.
    EXPECT_FALSE(store.load("game.zip"));
}

}  // namespace
}  // namespace forgeon::service::testing
