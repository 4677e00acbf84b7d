/*
 * Exercises packing a folder into a zip and unpacking one into a target, on real files. ZipArchive
 * reports error texts, while NetCommon condenses the same work into a response text or a bool.
 * Results of packing are judged from outside, with libzip and the system's unzip, so that program
 * must be installed. For unpacking, makeArchive builds archives by hand, including ones that pack
 * would not produce. Unpacking writes entries below the target, moves game files up to its top and
 * reports whether a complete package was among them.
 */
#include "net/ZipArchive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "NetTestFolder.h"
#include "net/NetCommon.h"

using forgeon::net::NetCommon;

namespace {

// Runs a shell command and returns its standard output; callers add 2>&1 to see warnings too. The
// number stored is the raw status from pclose, so compare it with 0 and nothing else. If the
// command cannot be started it is left alone, which is why callers begin with -1.
std::string run(const std::string& command, int* exitCode) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) return out;
    // Reading goes on until fread returns 0, so output longer than the buffer arrives whole.
    // pclose has to come after that, as it waits for the program to end.
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    *exitCode = ::pclose(p);
    return out;
}

// Entry names of an archive, in archive order.
std::vector<std::string> entries(const std::filesystem::path& archive) {
    std::vector<std::string> names;
    int err = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &err);
    // An archive that cannot be opened also gives an empty list, so an empty result alone does not
    // prove a valid empty archive.
    if (za == nullptr) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) names.emplace_back(zip_get_name(za, i, 0));
    // Closes without writing anything back. The names were copied into strings before this,
    // because libzip's pointers die with the archive.
    zip_discard(za);
    return names;
}

// Writes an archive with the given (name, content) entries, names taken as they are.
void makeArchive(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& items) {
    int err = 0;
    zip_t* za = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // An ASSERT in a helper leaves the helper, not the test that called it. The test then goes on
    // with a missing or incomplete archive.
    ASSERT_NE(za, nullptr);
    for (const auto& [name, content] : items) {
        // The last argument 0 leaves the buffer with the caller, and libzip reads it no earlier
        // than zip_close. The items must therefore stay alive and unchanged until then.
        zip_source_t* src = zip_source_buffer(za, content.data(), content.size(), 0);
        ASSERT_GE(zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_RAW), 0) << name;
    }
    // Compression and writing happen here, so a problem with the content or the disk shows up at
    // this point rather than at zip_file_add.
    ASSERT_EQ(zip_close(za), 0);
}

// Builds what pack puts before each file name: the folder's absolute path without its root. For a
// folder /tmp/t the prefix is tmp/t/. It relies on entryName itself, which the next test checks
// against literal results.
std::string prefixOf(const std::filesystem::path& folder) {
    return forgeon::net::ZipArchive::entryName(std::filesystem::absolute(folder).lexically_normal()) + "/";
}

TEST(ZipEntryName, DropsTheRootAndUsesForwardSlashes) {
    struct Case {
        std::string path, name;
    };
    // Slashes at the front all go, but a double slash further in is kept. A drive prefix is
    // dropped like a root, and the root alone leaves an empty name.
    const Case cases[] = {
        {"/data/app/files/x.txt", "data/app/files/x.txt"},
        {"//data//x", "data//x"},
        {"C:\\Users\\me\\game\\f", "Users/me/game/f"},
        {"relative/f", "relative/f"},
        {"/", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(forgeon::net::ZipArchive::entryName(c.path), c.name) << c.path;
}

class ZipPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This file is 5000 + 3 = 5003 bytes, a number the progress test adds up. The long run of
        // one letter makes deflate worthwhile, which the verbose listing test looks for.
        NetTestFolder::write(folder / "1234_GAME_COMPLETE_MyGame", std::string(5000, 'a') + "end");
        NetTestFolder::write(folder / "1234_GAME_LEVELS_0_MyGame", "SCENE_TYPE=FOREST\n");
        // The length is given because the data holds zero bytes: without it the string would end
        // after 8 bytes instead of 10.
        NetTestFolder::write(folder / "playerIcon.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
        NetTestFolder::write(folder / ".forgeon-data", "marker");
        NetTestFolder::write(folder / "sub" / "inner.txt", "not packed");
    }
    NetTestFolder folder;
    // The archive is created inside the folder being packed, so pack has to leave its own output
    // out.
    const std::string archive = "1234_MyGame_KelCompressed.zip";
};

TEST_F(ZipPackTest, PacksTopLevelFilesOnlyUnderTheirFullPathNames) {
    ASSERT_EQ(forgeon::net::ZipArchive::pack(folder.path(), archive), "");
    const auto names = entries(folder / archive);
    const std::string prefix = prefixOf(folder.path());
    EXPECT_EQ(prefix.front() == '/', false);
    // The sets check which files were packed, whatever their order. They would hide a duplicate;
    // the vector comparison at the end would not.
    const std::set<std::string> got(names.begin(), names.end());
    const std::set<std::string> want = {prefix + "1234_GAME_COMPLETE_MyGame", prefix + "1234_GAME_LEVELS_0_MyGame",
                                        prefix + "playerIcon.png"};
    EXPECT_EQ(got, want);  // no subfolder file, no marker, not the archive itself

    // Listing order of the folder is the entry order.
    std::vector<std::string> listed;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
        const std::string n = e.path().filename().string();
        if (e.is_regular_file() && n != ".forgeon-data" && n != archive) listed.push_back(prefix + n);
    }
    EXPECT_EQ(names, listed);
}

TEST_F(ZipPackTest, SystemUnzipListsAndVerifiesTheArchive) {
    ASSERT_EQ(forgeon::net::ZipArchive::pack(folder.path(), archive), "");
    int code = -1;
    const std::string listing = run("unzip -l '" + (folder / archive).string() + "' 2>&1", &code);
    EXPECT_EQ(code, 0) << listing;
    EXPECT_NE(listing.find(prefixOf(folder.path()) + "1234_GAME_COMPLETE_MyGame"), std::string::npos) << listing;
    EXPECT_NE(listing.find("3 files"), std::string::npos) << listing;
    const std::string test = run("unzip -t '" + (folder / archive).string() + "' 2>&1", &code);
    EXPECT_EQ(code, 0) << test;
    EXPECT_NE(test.find("No errors detected"), std::string::npos) << test;
    const std::string verbose = run("unzip -v '" + (folder / archive).string() + "' 2>&1", &code);
    // unzip marks the method and level of an entry this way, so a stored file or another level
    // would not match.
    EXPECT_NE(verbose.find("Defl:N"), std::string::npos) << verbose;  // deflate, default level
}

TEST_F(ZipPackTest, RepackingReplacesTheArchiveWithoutNestingIt) {
    ASSERT_EQ(forgeon::net::ZipArchive::pack(folder.path(), archive), "");
    // The first archive now lies in the folder. Taking it in would give four entries, and adding
    // to it instead of replacing it could leave more than three.
    ASSERT_EQ(forgeon::net::ZipArchive::pack(folder.path(), archive), "");
    EXPECT_EQ(entries(folder / archive).size(), 3u);
}

TEST_F(ZipPackTest, ProgressCountsThePackedFilesBytesUpToTheirWholeSize) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> told;
    ASSERT_EQ(forgeon::net::ZipArchive::pack(folder.path(), archive,
                                             [&](std::uint64_t done, std::uint64_t total) { told.emplace_back(done, total); }),
              "");
    // The 18 is the length of "SCENE_TYPE=FOREST\n" and the 10 that of the icon; both change with
    // the contents written in SetUp.
    const std::uint64_t whole = 5003 + 18 + 10;  // the three packed files; not the marker, not the subfolder
    // Two reports are the least: one at zero before any data and one at the full size. How many
    // lie between is left open.
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told.front(), std::make_pair(std::uint64_t{0}, whole));
    EXPECT_EQ(told.back(), std::make_pair(whole, whole));
    for (std::size_t i = 1; i < told.size(); ++i) {
        EXPECT_GE(told[i].first, told[i - 1].first) << "progress never goes back";
        EXPECT_EQ(told[i].second, whole);
    }
    // The outcome text is the same with or without someone listening.
    EXPECT_EQ(NetCommon::compressZipNow(folder.path().string(), archive, [](std::uint64_t, std::uint64_t) {}), "*OK*");
}

TEST_F(ZipPackTest, TaskResponseTexts) {
    EXPECT_EQ(NetCommon::compressZipNow(folder.path().string(), archive), "*OK*");
    // rfind at position 0 tests the beginning, so the reason after "FAIL : " may be worded freely.
    EXPECT_EQ(NetCommon::compressZipNow((folder / "missing").string(), archive).rfind("FAIL : ", 0), 0u);
    // An archive name that climbs out of the folder has to fail, and the check below makes sure
    // that no file appeared beside the folder.
    EXPECT_EQ(NetCommon::compressZipNow(folder.path().string(), "../escape.zip").rfind("FAIL : ", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "escape.zip"));
}

TEST(ZipPack, EmptyFolderGivesAValidEmptyArchive) {
    NetTestFolder folder;
    ASSERT_EQ(forgeon::net::ZipArchive::pack(folder.path(), "a.zip"), "");
    int code = -1;
    const std::string listing = run("unzip -l '" + (folder / "a.zip").string() + "' 2>&1", &code);
    // unzip ends with a warning status for an empty archive, so the exit code is not checked. This
    // message shows that the file could be read as a zip.
    EXPECT_NE(listing.find("zipfile is empty"), std::string::npos) << listing;  // a warning, not damage
    EXPECT_TRUE(entries(folder / "a.zip").empty());
}

class ZipUnpackTest : public ::testing::Test {
protected:
    NetTestFolder work;
    // Built from work, so it must be declared after it. The folder is not created here; unpacking
    // has to do that.
    std::filesystem::path target = work / "out";
};

TEST_F(ZipUnpackTest, GathersGameFilesIntoTheTargetAndReportsACompleteGame) {
    // Game files are recognised by their names, not by where they lie in the archive. The first
    // three must end up directly in the target.
    makeArchive(work / "g.zip", {{"data/app/files/1_GAME_COMPLETE_G", "pkg"},
                                 {"data/app/files/1_GAME_LEVELS_0_G", "lvl"},
                                 {"data/app/files/1_gameDescription_G", "desc"},
                                 {"data/app/files/notes.txt", "stay"},
                                 {"data/app/files/old.zip/playerIcon.png", "icon"}});
    EXPECT_TRUE(NetCommon::DecompressZip((work / "g.zip").string(), target.string()));
    EXPECT_EQ(NetTestFolder::read(target / "1_GAME_COMPLETE_G"), "pkg");
    EXPECT_EQ(NetTestFolder::read(target / "1_GAME_LEVELS_0_G"), "lvl");
    EXPECT_EQ(NetTestFolder::read(target / "1_gameDescription_G"), "desc");
    EXPECT_TRUE(std::filesystem::exists(target / "data/app/files/notes.txt"));  // not a game file: stays
    // A path with ".zip" anywhere is neither moved nor counted.
    EXPECT_TRUE(std::filesystem::exists(target / "data/app/files/old.zip/playerIcon.png"));
    EXPECT_FALSE(std::filesystem::exists(target / "playerIcon.png"));
}

TEST_F(ZipUnpackTest, NoCompletePackageMeansFalseEvenWhenFilesWereGathered) {
    // The bool stands for the complete package alone. A lone level file is still gathered, so
    // false does not mean that the target was left untouched.
    makeArchive(work / "g.zip", {{"x/1_GAME_LEVELS_0_G", "lvl"}});
    EXPECT_FALSE(NetCommon::DecompressZip((work / "g.zip").string(), target.string()));
    EXPECT_TRUE(std::filesystem::exists(target / "1_GAME_LEVELS_0_G"));
}

TEST_F(ZipUnpackTest, EntriesThatWouldLeaveTheTargetAreNeverWritten) {
    // Five names that lead out of the target: a parent step at the start, one hidden in the
    // middle, an absolute path, and the backslash and drive forms, which Linux would take as
    // ordinary characters. The sixth is harmless and shows that the rest of the archive is still
    // unpacked.
    const std::vector<std::pair<std::string, std::string>> hostile = {
        {"../escaped.txt", "x"},
        {"a/../../escaped2.txt", "x"},
        {"/tmp/forgeon-net-absolute-entry.txt", "x"},
        {"..\\escaped3.txt", "x"},
        {"C:\\escaped4.txt", "x"},
        {"ok/1_GAME_COMPLETE_G", "pkg"},
    };
    makeArchive(work / "evil.zip", hostile);
    EXPECT_TRUE(NetCommon::DecompressZip((work / "evil.zip").string(), target.string()));
    for (const auto& name : {"escaped.txt", "escaped2.txt", "escaped3.txt", "escaped4.txt"}) {
        // From work/out, both ../x and a/../../x resolve to work/x. The folder above is checked as
        // well, in case a name climbs one step further.
        EXPECT_FALSE(std::filesystem::exists(work / name)) << name;
        EXPECT_FALSE(std::filesystem::exists(work.path().parent_path() / name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists("/tmp/forgeon-net-absolute-entry.txt"));
    EXPECT_EQ(NetTestFolder::read(target / "1_GAME_COMPLETE_G"), "pkg");
    // The unpacker names what it left out, so a caller that needs the archive whole can refuse it.
    const auto result = forgeon::net::ZipArchive::unpack(work / "evil.zip", work / "second");
    // Leaving entries out is not an error, so a caller that looks at the error alone would miss
    // it. The skipped names are reported as stored, in archive order.
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.escapingEntries, (std::vector<std::string>{"../escaped.txt", "a/../../escaped2.txt",
                                                                "/tmp/forgeon-net-absolute-entry.txt",
                                                                "..\\escaped3.txt", "C:\\escaped4.txt"}));
}

TEST_F(ZipUnpackTest, DamagedArchivesGiveFalseWithoutThrowing) {
    NetTestFolder::write(work / "garbage.zip", "this is not a zip archive at all");
    EXPECT_FALSE(NetCommon::DecompressZip((work / "garbage.zip").string(), target.string()));
    EXPECT_FALSE(NetCommon::DecompressZip((work / "absent.zip").string(), target.string()));

    // A good archive cut short loses its directory: nothing can be read, nothing is gathered.
    makeArchive(work / "g.zip", {{"d/1_GAME_COMPLETE_G", std::string(20000, 'z')}});
    std::string bytes = NetTestFolder::read(work / "g.zip");
    // A zip keeps its directory at the end, so the first half has none.
    NetTestFolder::write(work / "cut.zip", bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(NetCommon::DecompressZip((work / "cut.zip").string(), target.string()));
    EXPECT_FALSE(std::filesystem::exists(target / "1_GAME_COMPLETE_G"));

    // Corrupted compressed bytes fail the entry's check.
    std::string flipped = bytes;
    // The local header takes 30 bytes and the name 19, so without an extra field the data begins
    // at 49, and offsets 60 and 61 fall inside the compressed stream. XOR with a nonzero value is
    // certain to change a byte.
    flipped[60] = static_cast<char>(flipped[60] ^ 0x55);
    flipped[61] = static_cast<char>(flipped[61] ^ 0x55);
    NetTestFolder::write(work / "flip.zip", flipped);
    EXPECT_FALSE(NetCommon::DecompressZip((work / "flip.zip").string(), target.string()));
}

TEST_F(ZipUnpackTest, AGatheredNameThatExistsIsNotOverwritten) {
    NetTestFolder::write(target / "1_GAME_LEVELS_0_G", "mine");
    makeArchive(work / "g.zip", {{"d/1_GAME_LEVELS_0_G", "theirs"}, {"d/1_GAME_COMPLETE_G", "pkg"}});
    // The archive does hold a complete package, yet the clash over the level file turns the result
    // false. The file that was there first wins.
    EXPECT_FALSE(NetCommon::DecompressZip((work / "g.zip").string(), target.string()));
    EXPECT_EQ(NetTestFolder::read(target / "1_GAME_LEVELS_0_G"), "mine");
}

TEST_F(ZipUnpackTest, PackThenUnpackRoundTrip) {
    NetTestFolder src;
    NetTestFolder::write(src / "7_GAME_COMPLETE_Z", "package bytes");
    NetTestFolder::write(src / "7_gameWebUrl_Z", "https://example.org\n");
    ASSERT_EQ(forgeon::net::ZipArchive::pack(src.path(), "7_Z_KelCompressed.zip"), "");
    // Packed names carry the source folder's whole path, so the files first land deep below the
    // target. They are found at its top because gathering moves them.
    EXPECT_TRUE(NetCommon::DecompressZip((src / "7_Z_KelCompressed.zip").string(), target.string()));
    EXPECT_EQ(NetTestFolder::read(target / "7_GAME_COMPLETE_Z"), "package bytes");
    EXPECT_EQ(NetTestFolder::read(target / "7_gameWebUrl_Z"), "https://example.org\n");
}

}  // namespace

namespace {

// Gives sorted relative paths, so comparisons do not depend on listing order. A missing root
// counts as empty, and folders without files go unnoticed.
std::vector<std::string> filesBelow(const std::filesystem::path& root) {
    std::vector<std::string> found;
    if (!std::filesystem::exists(root)) return found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) found.push_back(e.path().lexically_relative(root).string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Offsets of every four-byte signature in an archive's bytes.
std::vector<std::size_t> signatures(const std::string& bytes, const char* sig) {
    std::vector<std::size_t> at;
    for (auto pos = bytes.find(sig, 0, 4); pos != std::string::npos; pos = bytes.find(sig, pos + 1, 4)) at.push_back(pos);
    return at;
}

// Zip headers store numbers with the low byte first: 10 becomes 0A 00 00 00. The four bytes must
// already exist, as the string is not extended.
void putLe32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A small archive that would unpack to far more than a game is refused with a clear reason
// before anything is written; the target keeps what it held.
TEST_F(ZipUnpackTest, BombsAreRefusedAndLeaveNothing) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> items;
        forgeon::net::UnpackLimits limits;
        std::string refusalPart;
    };
    // The limits are spaced so that each case trips one of them. Three blocks of 500 pass the
    // entry limit of 600, and two reach exactly 1000, which is allowed; the third brings the total
    // to 1500.
    forgeon::net::UnpackLimits small;
    small.maxTotalBytes = 1000;
    small.maxEntryBytes = 600;
    small.maxEntries = 3;
    const std::string block(500, 'q');
    std::vector<std::pair<std::string, std::string>> many;
    // Empty entries add nothing to the unpacked size, so the count is what trips. The default
    // limit is 4096, as the expected text shows.
    for (int i = 0; i < 4100; ++i) many.emplace_back("d/e" + std::to_string(i), "");
    const Case cases[] = {
        {"zeros a thousand to one", {{"d/1_GAME_LEVELS_0_G", "lvl"}, {"d/1_GAME_COMPLETE_G", std::string(8 << 20, '\0')}},
         {}, "100 times its size"},
        {"more entries than a game has", many, {}, "more than 4096 entries"},
        {"the total passes its limit", {{"a", block}, {"b", block}, {"c", block}}, small, "more than 1000 bytes"},
        {"one entry passes its limit", {{"a", std::string(601, 'q')}}, small, "entry 'a' unpacks to more than 600"},
        {"a fourth entry", {{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}}, small, "more than 3 entries"},
    };
    for (const auto& c : cases) {
        NetTestFolder box;
        makeArchive(box / "bomb.zip", c.items);
        // Guards the premise that a small archive is enough. Even empty entries cost header bytes,
        // which is why the bound is as high as 400 KB for the 4100 of them.
        ASSERT_LT(std::filesystem::file_size(box / "bomb.zip"), 400u * 1024) << c.what;
        NetTestFolder::write(box / "t" / "mine", "kept");
        const auto result = forgeon::net::ZipArchive::unpack(box / "bomb.zip", box / "t", c.limits);
        EXPECT_FALSE(result.completeGame) << c.what;
        EXPECT_EQ(result.error.rfind("refused: ", 0), 0u) << c.what << ": " << result.error;
        EXPECT_NE(result.error.find(c.refusalPart), std::string::npos) << c.what << ": " << result.error;
        EXPECT_EQ(filesBelow(box / "t"), std::vector<std::string>{"mine"}) << c.what;
    }
}

// Declarations can lie: an entry whose headers claim ten bytes but whose data inflates to a
// megabyte is stopped by the bytes that arrive, and nothing of it is written.
TEST_F(ZipUnpackTest, AnEntryThatLiesAboutItsSizeIsNeverWrittenWhole) {
    makeArchive(work / "lie.zip", {{"d/big", std::string(1 << 20, 'a')}});
    std::string bytes = NetTestFolder::read(work / "lie.zip");
    // The unpacked size stands at offset 22 of a local header and at offset 24 of a directory
    // record. Both are changed, so no header gives the real size away.
    for (std::size_t at : signatures(bytes, "PK\x03\x04")) putLe32(bytes, at + 22, 10);
    for (std::size_t at : signatures(bytes, "PK\x01\x02")) putLe32(bytes, at + 24, 10);
    NetTestFolder::write(work / "lie.zip", bytes);
    forgeon::net::UnpackLimits limits;
    // The claimed 10 bytes pass this limit, so a check of the headers would let the entry through.
    // The 1048576 real bytes have to be counted as they arrive.
    limits.maxEntryBytes = 1000;
    const auto result = forgeon::net::ZipArchive::unpack(work / "lie.zip", target, limits);
    EXPECT_FALSE(result.error.empty());
    // The streamed front() is evaluated when the check fails, and then the list has an element.
    EXPECT_TRUE(filesBelow(target).empty()) << filesBelow(target).front();
}

TEST_F(ZipUnpackTest, AStaleTemporaryIsNeverGatheredAsAGameFile) {
    // The name contains GAME_COMPLETE, so a plain search for that text would gather the leftover
    // and report a complete game.
    NetTestFolder::write(target / "d" / ".forgeon-tmp-1_GAME_COMPLETE_G.Ab12Cd", "torn");
    makeArchive(work / "g.zip", {{"d/1_GAME_LEVELS_0_G", "lvl"}});
    EXPECT_FALSE(NetCommon::DecompressZip((work / "g.zip").string(), target.string()));
    EXPECT_FALSE(std::filesystem::exists(target / ".forgeon-tmp-1_GAME_COMPLETE_G.Ab12Cd"));
    EXPECT_EQ(NetTestFolder::read(target / "1_GAME_LEVELS_0_G"), "lvl");
}

}  // namespace
