/*
 * Checks that a write through AtomicFile either replaces the whole target or leaves it untouched,
 * with no temporary file left beside it. Most tests follow one path: prepare a target in a
 * TempFolder, call AtomicFile::write, then compare the target's bytes and the folder's listing.
 * Failures come from two sources: steps forced through failAtForTests, and real ones such as a
 * file-size limit, a missing folder or a directory as the target. The forced step and the process
 * limits outlive a single call, so the tests that change them put them back.
 */
#include "engine/platform/AtomicFile.h"

#include "TempFolder.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using engine::AtomicFile;
using forgeon::testing::namesIn;
using forgeon::testing::readBytes;
using forgeon::testing::TempFolder;
using forgeon::testing::writeBytes;

// The second content is shorter on purpose: 6 bytes over 28. Overwriting without truncating would
// leave the tail of the first text behind. The listing shows that neither write left another file.
TEST(AtomicFile, CreatesAndReplacesWholeContent) {
    TempFolder dir;
    const auto target = dir / "list";
    ASSERT_TRUE(AtomicFile::write(target, "a much longer first content\n").ok());
    ASSERT_TRUE(AtomicFile::write(target, "short\n").ok());
    EXPECT_EQ(readBytes(target), "short\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"list"});
}

TEST(AtomicFile, ReplacesByRenameSoTheOldFileStaysWhole) {
    // A reader that opened the old file keeps reading it whole after the replacement, and the
    // name then points at a new file: only a rename gives both. Writing over the file in place
    // keeps the inode and shows the reader a mix.
    TempFolder dir;
    const auto target = dir / "package";
    const std::string oldContent(8192, 'o');
    writeBytes(target, oldContent);
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    const int reader = ::open(target.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);

    ASSERT_TRUE(AtomicFile::write(target, "new\n").ok());

    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    // The open reader keeps the old inode in use, so its number cannot be given to the new file
    // and the comparison is reliable.
    EXPECT_NE(after.st_ino, before.st_ino);
    // Room for one byte more than the old 8192, so a file that had grown would show up as a longer
    // read.
    std::string seen(oldContent.size() + 1, '\0');
    const ssize_t n = ::pread(reader, seen.data(), seen.size(), 0);
    ::close(reader);
    ASSERT_GE(n, 0);
    seen.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(seen, oldContent);
    EXPECT_EQ(readBytes(target), "new\n");
}

TEST(AtomicFile, WritesEmptyAndBinaryContent) {
    TempFolder dir;
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end and leave nothing.
    std::string binary("\0\x01\xff\n\r", 5);
    ASSERT_TRUE(AtomicFile::write(dir / "bin", binary).ok());
    EXPECT_EQ(readBytes(dir / "bin"), binary);
    ASSERT_TRUE(AtomicFile::write(dir / "bin", "").ok());
    EXPECT_EQ(readBytes(dir / "bin"), "");
}

class AtomicFileFailure : public ::testing::TestWithParam<AtomicFile::FailStep> {
protected:
    // The forced failure is set through a static call and not on an object, so it is cleared here
    // even when a test stops early; otherwise later writes could fail too.
    void TearDown() override { AtomicFile::failAtForTests(AtomicFile::FailStep::None); }
};

TEST_P(AtomicFileFailure, LeavesOldFileAndNoTemporary) {
    TempFolder dir;
    const auto target = dir / "level";
    writeBytes(target, "old content\n");
    AtomicFile::failAtForTests(GetParam());
    auto status = AtomicFile::write(target, "new content\n");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error().find(target.string()), std::string::npos) << status.error();
    EXPECT_EQ(readBytes(target), "old content\n");
    // A single name in the listing proves that the temporary was cleaned up, whichever step
    // failed.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"level"});
}

INSTANTIATE_TEST_SUITE_P(EveryStep, AtomicFileFailure,
                         ::testing::Values(AtomicFile::FailStep::Create, AtomicFile::FailStep::Write,
                                           AtomicFile::FailStep::Sync, AtomicFile::FailStep::Rename));

TEST(AtomicFile, RealWriteFailureKeepsOldFile) {
    // A file-size limit makes the kernel refuse the write itself, even for root.
    TempFolder dir;
    const auto target = dir / "dict";
    writeBytes(target, "old");
    // Going over the limit raises SIGXFSZ, whose default action ends the process. With the signal
    // ignored, the write returns an error instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // Only the soft limit is lowered, so the process may raise it again without privileges. Of the
    // 4096 bytes at most 64 fit, so the content cannot be written in full. The old limit returns
    // before the checks below, since it applies to any file the process writes.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    auto status = AtomicFile::write(target, std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(readBytes(target), "old");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"dict"});
}

TEST(AtomicFile, MissingFolderIsAnErrorAndNotCreated) {
    TempFolder dir;
    auto status = AtomicFile::write(dir / "absent" / "file", "x");
    EXPECT_FALSE(status.ok());
    // Unlike the writeBytes helper, AtomicFile::write does not create parent folders.
    EXPECT_FALSE(std::filesystem::exists(dir / "absent"));
}

TEST(AtomicFile, TargetThatIsAFolderIsRefusedAndKept) {
    TempFolder dir;
    std::filesystem::create_directory(dir / "sub");
    writeBytes(dir / "sub" / "inner", "keep");
    EXPECT_FALSE(AtomicFile::write(dir / "sub", "x").ok());
    EXPECT_EQ(readBytes(dir / "sub" / "inner"), "keep");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"sub"});
}

TEST(AtomicFile, ModeOptionAndKeptMode) {
    TempFolder dir;
    ASSERT_TRUE(AtomicFile::write(dir / "secret", "s", {0600}).ok());
    struct stat st {};
    ASSERT_EQ(::stat((dir / "secret").c_str(), &st), 0);
    // The mask drops the file type bits and leaves only the permissions. The rewrite below names
    // no mode, so the replacement must take 0600 over from the file it replaces.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A rewrite without a mode keeps the existing file's bits.
    ASSERT_TRUE(AtomicFile::write(dir / "secret", "t").ok());
    ASSERT_EQ(::stat((dir / "secret").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AtomicFile, TemporaryNamesAreRecognised) {
    EXPECT_TRUE(AtomicFile::isTemporaryName(".forgeon-tmp-level.Ab12Cd"));
    EXPECT_FALSE(AtomicFile::isTemporaryName("abc_GAME_LEVELS_0_x"));
    // Sharing the start of the prefix is not enough: ".forgeon" stops short of the "-tmp-" part
    // that the accepted name carries.
    EXPECT_FALSE(AtomicFile::isTemporaryName(".forgeon"));
}

}  // namespace
