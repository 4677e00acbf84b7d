// Folders packed as tar.gz and read back by the system's own tar, the program a player unpacks
// a bundle with.
#include "net/TarGzArchive.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/ChildProcess.h"
#include "common/TemporaryFolder.h"

namespace fs = std::filesystem;
using childproc::runChild;
using childproc::slurp;

namespace {

// Creates the parent folders first, since an output stream can't create them and the file would
// silently not be written.
void put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

TEST(TarGzArchive, TarUnpacksTheFolderAsItWas) {
    TemporaryFolder t;
    const fs::path folder = t.path() / "Game-linux-x86_64";
    // Sizes on and around the 512-byte blocks, a binary file, an executable and a long path.
    const std::string binary("\0\x01\xff\x7f tar", 8);
    // With the top folder this path has 173 characters, more than the 100 of ustar's name field.
    // It still fits when split at a slash: 108 characters go into the prefix field, which holds
    // 155, and 64 into the name.
    const std::string longDir(90, 'd');
    // 512 bytes fill a block exactly and need no padding, while 513 need a second block with 511
    // bytes of it. The empty file has a header and no data at all.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"empty", ""},
        {"block", std::string(512, 'b')},
        {"block-and-one", std::string(513, 'c')},
        {"share/forgeon/pictures/icon.bin", binary},
        {longDir + "/" + std::string(60, 'n') + ".txt", "deep\n"},
    };
    for (const auto& [name, bytes] : files) put(folder / name, bytes);
    // A script that prints a known word can be run after unpacking, which tests its content and
    // its execute permission together.
    put(folder / "play", "#!/bin/sh\necho played\n");
    fs::permissions(folder / "play", static_cast<fs::perms>(0755));
    fs::create_directories(folder / "empty-folder");

    const fs::path archive = t.path() / "Game.tar.gz";
    // An empty string means success; otherwise the returned text gives the reason.
    ASSERT_EQ(forgeon::net::TarGzArchive::packFolder(folder, archive), "");

    const auto listing = runChild({"tar", "tzf", archive.string()}, t.path());
    ASSERT_EQ(listing.exitCode, 0) << listing.err;
    const auto lines = listing.outLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Game-linux-x86_64/");  // the one folder, first
    // Every entry has to lie under the one top folder, so that unpacking doesn't scatter files
    // into the player's current directory.
    for (const auto& l : lines) EXPECT_EQ(l.rfind("Game-linux-x86_64/", 0), 0u) << l;

    const fs::path out = t.path() / "out";
    fs::create_directories(out);
    const auto unpack = runChild({"tar", "xzf", archive.string(), "-C", out.string()}, t.path());
    ASSERT_EQ(unpack.exitCode, 0) << unpack.err;
    for (const auto& [name, bytes] : files) EXPECT_EQ(slurp(out / "Game-linux-x86_64" / name), bytes) << name;
    EXPECT_TRUE(fs::is_directory(out / "Game-linux-x86_64" / "empty-folder"));
    const auto played = runChild({(out / "Game-linux-x86_64" / "play").string()}, t.path());
    EXPECT_EQ(played.out, "played\n");
    // The counterpart of running the script: an ordinary file must not come out executable.
    EXPECT_EQ(fs::status(out / "Game-linux-x86_64" / "empty").permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST(TarGzArchive, ARefusedFolderLeavesTheEarlierArchiveAndNoTemporary) {
    TemporaryFolder t;
    const fs::path folder = t.path() / "bundle";
    put(folder / "a", "a");
    const fs::path archive = t.path() / "out" / "bundle.tar.gz";
    fs::create_directories(archive.parent_path());
    // Stands in for a result of an earlier run. Its text is no real archive, so any write to it
    // would show in the comparison below.
    put(archive, "the earlier archive");

    fs::create_symlink("/etc/passwd", folder / "link");
    EXPECT_NE(forgeon::net::TarGzArchive::packFolder(folder, archive).find("symbolic link"), std::string::npos);
    // The link has to go before the next attempt, or it could be refused for the link again and
    // not for the long path.
    fs::remove(folder / "link");
    // The last part of this path alone has 120 characters. A split can only fall at a slash, so
    // the name field's 100 are exceeded wherever it is made.
    put(folder / (std::string(120, 'x') + "/" + std::string(120, 'y')), "no split fits ustar's fields");
    EXPECT_NE(forgeon::net::TarGzArchive::packFolder(folder, archive).find("too long"), std::string::npos);

    EXPECT_EQ(slurp(archive), "the earlier archive");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(archive.parent_path())) names.push_back(e.path().filename().string());
    // One entry in the folder means that neither refused attempt left a partly written file beside
    // the archive.
    EXPECT_EQ(names, std::vector<std::string>{"bundle.tar.gz"});
    EXPECT_NE(forgeon::net::TarGzArchive::packFolder(t.path() / "missing", archive), "");
}

}  // namespace
