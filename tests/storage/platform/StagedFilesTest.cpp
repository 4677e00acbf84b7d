/*
 * Checks that a batch of file replacements leaves its targets alone until commit, cleans up when
 * it is dropped, and stops at the first rename that fails. An entry goes through begin, append and
 * finishEntry, and commit then replaces the targets in the order they were staged. Listing the
 * folder afterwards shows whether a temporary was left behind.
 */
#include "engine/platform/StagedFiles.h"

#include <gtest/gtest.h>

#include "../TempFolder.h"

namespace {

using forgeon::testing::namesIn;
using forgeon::testing::readBytes;
using forgeon::testing::writeBytes;

class StagedFilesTest : public ::testing::Test {
protected:
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // line.
    void stage(engine::StagedFiles& batch, const std::string& name, const std::string& first, const std::string& rest) {
        ASSERT_TRUE(batch.begin(folder / name).ok());
        ASSERT_TRUE(batch.append(first).ok());
        ASSERT_TRUE(batch.append(rest).ok());
        ASSERT_TRUE(batch.finishEntry().ok());
    }
    forgeon::testing::TempFolder folder;
};

TEST_F(StagedFilesTest, TargetsChangeOnlyAtTheCommitAndNoTemporaryStays) {
    writeBytes(folder / "a", "old a");
    engine::StagedFiles batch;
    stage(batch, "a", "new ", "a");
    stage(batch, "b", "b", "");
    EXPECT_EQ(readBytes(folder / "a"), "old a");
    EXPECT_FALSE(std::filesystem::exists(folder / "b"));
    ASSERT_TRUE(batch.commit().ok());
    EXPECT_EQ(readBytes(folder / "a"), "new a");
    EXPECT_EQ(readBytes(folder / "b"), "b");
    EXPECT_EQ(namesIn(folder.path()).size(), 2u);
}

TEST_F(StagedFilesTest, ABatchNeverCommittedLeavesEveryTargetAsItWas) {
    writeBytes(folder / "a", "old a");
    {
        // The scope ends with one finished entry and one still half written, so the destructor has
        // to remove both kinds of temporary.
        engine::StagedFiles batch;
        stage(batch, "a", "new", "");
        ASSERT_TRUE(batch.begin(folder / "c").ok());
        ASSERT_TRUE(batch.append("half").ok());
    }
    EXPECT_EQ(readBytes(folder / "a"), "old a");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"a"});
}

TEST_F(StagedFilesTest, AFailedRenameKeepsTheEarlierEntriesAndRemovesTheRest) {
    // A file cannot be renamed onto a directory, so the second of three entries fails: "a" is
    // already replaced and stays, while "c" is never put in place.
    std::filesystem::create_directories(folder / "b" / "occupied");  // a folder that holds something
    engine::StagedFiles batch;
    stage(batch, "a", "a", "");
    stage(batch, "b", "b", "");
    stage(batch, "c", "c", "");
    const auto status = batch.commit();
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().find("cannot replace"), std::string::npos) << status.error();
    EXPECT_EQ(readBytes(folder / "a"), "a");
    EXPECT_FALSE(std::filesystem::exists(folder / "c"));
    // Directory listings have no guaranteed order, so the names are sorted before comparing.
    auto names = namesIn(folder.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
