/*
 * Checks which leftover files the sweep deletes and when it may run at all. Permission hangs on an
 * flock on the folder itself: a shared lock held elsewhere prevents the sweep, and after a
 * successful one the folder stays locked against an exclusive request. That claim outlives a
 * single call, so the fixture gives it up after each test.
 */
#include "engine/platform/TemporarySweep.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include "../TempFolder.h"

namespace {

class TemporarySweepTest : public ::testing::Test {
protected:
    // A destructor body runs before the members are destroyed, so the claim is released while the
    // folder still exists.
    ~TemporarySweepTest() override { engine::TemporarySweep::releaseForTests(); }
    void put(const std::string& relative) {
        const auto p = folder.path() / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << "bytes";
    }
    bool has(const std::string& relative) const { return std::filesystem::exists(folder.path() / relative); }

    forgeon::testing::TempFolder folder;
};

TEST_F(TemporarySweepTest, RemovesOnlyTheWritersTemporaries) {
    struct Case {
        const char* name;
        bool removed;
    };
    // The marker must start the file name, at whatever depth: "my.forgeon-tmp-notes" has it in the
    // middle and stays, and ".forgeon-data" shares only its first part.
    const Case cases[] = {
        {".forgeon-tmp-uid_GAME_LEVELS_0_G.Ab12Cd", true},
        {"sub/.forgeon-tmp-entry.Zz99Yy", true},
        {"sub/deeper/.forgeon-tmp-icon.png.000000", true},
        {"uid_GAME_LEVELS_0_G", false},
        {"my.forgeon-tmp-notes", false},
        {".forgeon-data", false},
        {"sub/kept.txt", false},
    };
    for (const auto& c : cases) put(c.name);
    const auto outcome = engine::TemporarySweep::claimAndSweep(folder.path());
    EXPECT_TRUE(outcome.swept);
    EXPECT_EQ(outcome.removed, 3u);
    for (const auto& c : cases) EXPECT_EQ(has(c.name), !c.removed) << c.name;
}

// Another process using the folder may be mid-write: its temporaries are not stale.
TEST_F(TemporarySweepTest, AFolderHeldByAnotherProcessIsNotSwept) {
    put(".forgeon-tmp-busy.Ab12Cd");
    // An flock belongs to the open file description, so a separate open in this same process
    // conflicts just as another process would.
    const int other = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_SH), 0);
    EXPECT_FALSE(engine::TemporarySweep::claimAndSweep(folder.path()).swept);
    EXPECT_TRUE(has(".forgeon-tmp-busy.Ab12Cd"));
    ::close(other);

    // Nor may a second start beside this one sweep under this process.
    engine::TemporarySweep::releaseForTests();
    // Closing the other descriptor dropped its shared lock, so this attempt goes through and
    // removes the file spared above.
    ASSERT_TRUE(engine::TemporarySweep::claimAndSweep(folder.path()).swept);
    EXPECT_FALSE(has(".forgeon-tmp-busy.Ab12Cd"));
    const int second = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
    // LOCK_NB makes a refused request return at once; without it the test would hang here.
    EXPECT_NE(::flock(second, LOCK_EX | LOCK_NB), 0);
    ::close(second);
}

}  // namespace
