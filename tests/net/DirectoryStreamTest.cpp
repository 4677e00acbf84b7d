/*
 * Checks the gzip stream that packs a folder's files into one file and unpacks them again. Streams
 * are either made by NetCommon::compressNow or built byte by byte with entry() and writeGzip(),
 * then unpacked into a temporary folder whose files are compared with the expected ones. The
 * fixture makes one temporary folder the data folder, which is where compressNow puts its named
 * output. Damaged streams and streams that exceed the unpacking limits have separate parameterized
 * suites, because they differ in what may remain on disk afterwards.
 */
#include "net/DirectoryStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "NetTestFolder.h"
#include "engine/platform/Folders.h"
#include "net/NetCommon.h"
#include "engine/core/ClassWideState.h"

using forgeon::net::NetCommon;

namespace {

// Writes the lowest byte first, so 5 becomes 05 00 00 00. The cast to unsigned makes the shifts
// well defined for negative values too: -1 becomes four FF bytes.
std::string int32le(std::int32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// One raw entry: N, the path as UTF-16LE (ASCII here), L and the bytes.
std::string entry(const std::string& path, const std::string& bytes) {
    // The path length counts UTF-16 units, not bytes, while the content length counts bytes. "abc"
    // with "hello" is therefore 4 + 6 + 4 + 5 = 19 bytes, with a path length of 3.
    std::string s = int32le(static_cast<std::int32_t>(path.size()));
    for (char c : path) {
        s += c;
        s += '\0';
    }
    return s + int32le(static_cast<std::int32_t>(bytes.size())) + bytes;
}

// The ASSERT macros need a void function, and a failure in one returns from this helper only; the
// calling test goes on. Empty input still gives a valid gzip file with no content.
void writeGzip(const std::filesystem::path& file, const std::string& raw) {
    gzFile f = gzopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!raw.empty()) {
        ASSERT_EQ(gzwrite(f, raw.data(), static_cast<unsigned>(raw.size())), static_cast<int>(raw.size()));
    }
    gzclose(f);
}

std::string gunzip(const std::filesystem::path& file) {
    gzFile f = gzopen(file.c_str(), "rb");
    std::string out;
    char buf[4096];
    int n = 0;
    while ((n = gzread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    gzclose(f);
    return out;
}

class DirectoryStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting before the folders are configured and again in TearDown keeps class-wide state
        // from passing between tests. If configuring fails, GoogleTest does not run the test body.
        engine::resetClassWideState();
        ASSERT_TRUE(engine::Folders::configure({data.path(), data / "config"}).ok());
    }
    void TearDown() override { engine::resetClassWideState(); }

    NetTestFolder data;
    NetTestFolder src;
    NetTestFolder out;
};

TEST_F(DirectoryStreamTest, LayoutOfTwoEntries) {
    NetTestFolder::write(src / "abc", "hello");
    NetTestFolder::write(src / "d", "");
    ASSERT_EQ(NetCommon::compressNow(src.path().string(), "stream.bin"), "*OK*");
    const std::string raw = gunzip(data / "stream.bin");
    // 19 bytes for "abc" and 10 for "d" (4 + 2 + 4 + 0), with no header or trailer around the
    // entries.
    EXPECT_EQ(raw.size(), 29u);
    // Either listing order, entry for entry.
    const std::string a = entry("abc", "hello"), d = entry("d", "");
    EXPECT_TRUE(raw == a + d || raw == d + a);
}

TEST_F(DirectoryStreamTest, SkipsOutputNamesAndSubfoldersAndIgnoresATrailingSeparator) {
    // A name is skipped wherever "output" stands in it, at the start or in the middle. Files in
    // subfolders are not packed, so "keep" is the only entry in both streams.
    NetTestFolder::write(src / "output.txt", "x");
    NetTestFolder::write(src / "my_output_2", "x");
    NetTestFolder::write(src / "keep", "kept");
    NetTestFolder::write(src / "sub" / "inner", "x");
    ASSERT_EQ(NetCommon::compressNow(src.path().string() + "/", "s1"), "*OK*");
    ASSERT_EQ(NetCommon::compressNow(src.path().string(), "s2"), "*OK*");
    EXPECT_EQ(gunzip(data / "s1"), entry("keep", "kept"));
    EXPECT_EQ(gunzip(data / "s2"), entry("keep", "kept"));
}

TEST_F(DirectoryStreamTest, RoundTripWithNonAsciiNamesAndProgress) {
    // The length is given because the content starts with a zero byte, which would otherwise end
    // the string at once: 3 control bytes + 6 letters = 9.
    NetTestFolder::write(src / "Grüße_游戏", std::string("\0\1\2binary", 9));
    NetTestFolder::write(src / "plain", std::string(200000, 'q'));
    ASSERT_EQ(NetCommon::compressNow(src.path().string(), "s"), "*OK*");
    std::vector<std::string> seen;
    auto status = NetCommon::DecompressToDirectory((data / "s").string(), out.path().string(),
                                                   [&](const std::string& p) { seen.push_back(p); });
    ASSERT_TRUE(status.ok()) << status.error();
    EXPECT_EQ(NetTestFolder::read(out / "Grüße_游戏"), std::string("\0\1\2binary", 9));
    EXPECT_EQ(NetTestFolder::read(out / "plain"), std::string(200000, 'q'));
    // Progress is reported once per file here, not per block, even for the 200000-byte one.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(DirectoryStreamTest, AFailedWriteKeepsTheEarlierStream) {
    NetTestFolder::write(src / "f", "one");
    ASSERT_EQ(NetCommon::compressNow(src.path().string(), "s"), "*OK*");
    const std::string before = NetTestFolder::read(data / "s");
    // rfind with position 0 can match at the very start only, so it tests for a prefix. The first
    // failure is a source folder that does not exist, the second an output name that leads out of
    // the data folder.
    EXPECT_EQ(NetCommon::compressNow((src / "missing").string(), "s").rfind("FAIL : ", 0), 0u);
    EXPECT_EQ(NetCommon::compressNow(src.path().string(), "../s").rfind("FAIL : ", 0), 0u);
    EXPECT_EQ(NetTestFolder::read(data / "s"), before);
}

// One damaged or hostile stream with its expected outcome. The written paths are relative to the
// target and must be listed in sorted order, as the test sorts what it finds.
struct MalformedCase {
    const char* what;
    std::string raw;  // decompressed content
    bool ok;          // reading ends normally
    std::vector<std::string> written;
};

class MalformedStreamTest : public DirectoryStreamTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedStreamTest, NeverTrustsALengthAndNeverLeavesTheTarget) {
    const auto& c = GetParam();
    writeGzip(data / "in", c.raw);
    auto status = NetCommon::DecompressToDirectory((data / "in").string(), (out / "t").string());
    EXPECT_EQ(status.ok(), c.ok) << c.what << ": " << status.error();
    std::vector<std::string> written;
    // The target may never have been created when nothing was written, and the directory iterator
    // throws on a missing folder.
    if (std::filesystem::exists(out / "t")) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(out / "t")) {
            if (e.is_regular_file()) written.push_back(e.path().lexically_relative(out / "t").string());
        }
    }
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, c.written) << c.what;
    // With out/t as the target, both "../evil" and "a/../../evil" would land here.
    EXPECT_FALSE(std::filesystem::exists(out / "evil")) << c.what;
    EXPECT_FALSE(std::filesystem::exists("/tmp/forgeon-net-abs-evil")) << c.what;
}

// Fewer than four bytes where an entry would begin count as the end, but a cut inside an entry is
// an error. Whole entries before that error stay: substr(0, 12) keeps two of the five content
// bytes of "b", and "ok" remains written. An unusable path only skips its own entry. Its content
// must still be consumed, or "k" after "../evil" would not be found.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedStreamTest,
    ::testing::Values(
        MalformedCase{"empty content", "", true, {}},
        MalformedCase{"three stray bytes", "abc", true, {}},
        MalformedCase{"entry then stray bytes", entry("a", "1") + "xy", true, {"a"}},
        MalformedCase{"negative path length", int32le(-1) + "zz", false, {}},
        MalformedCase{"huge path length", int32le(0x7fffffff), false, {}},
        MalformedCase{"path cut short", int32le(10) + "a\0b\0", false, {}},
        MalformedCase{"missing content length", int32le(1) + std::string("a\0", 2) + "\1\0", false, {}},
        MalformedCase{"negative content length", int32le(1) + std::string("a\0", 2) + int32le(-5), false, {}},
        MalformedCase{"huge content length", int32le(1) + std::string("a\0", 2) + int32le(0x7fffffff) + "tiny",
                      false, {}},
        MalformedCase{"good entry then truncated one", entry("ok", "fine") + entry("b", "12345").substr(0, 12), false,
                      {"ok"}},
        MalformedCase{"parent segment", entry("../evil", "x") + entry("k", "v"), true, {"k"}},
        MalformedCase{"deep parent segment", entry("a/../../evil", "x"), true, {}},
        MalformedCase{"absolute path", entry("/tmp/forgeon-net-abs-evil", "x"), true, {}},
        MalformedCase{"backslash parent", entry("..\\evil", "x"), true, {}},
        MalformedCase{"empty path", entry("", "x"), true, {}},
        MalformedCase{"lone surrogate", int32le(1) + std::string("\x00\xd8", 2) + int32le(0), true, {}},
        MalformedCase{"nested relative path", entry("sub/dir/f", "x"), true, {"sub/dir/f"}}));

TEST_F(DirectoryStreamTest, DataThatIsNotGzipIsAnError) {
    // zlib's gzread hands data without a gzip header through unchanged, so a well-formed but
    // uncompressed entry shows that the reader insists on the gzip format.
    NetTestFolder::write(data / "plain", entry("a", "1"));
    EXPECT_FALSE(NetCommon::DecompressToDirectory((data / "plain").string(), out.path().string()).ok());
    std::string gz;
    writeGzip(data / "good", entry("a", std::string(5000, 'x')));
    gz = NetTestFolder::read(data / "good");
    // Inverts the middle byte, which damages the compressed data while the header at the front
    // stays intact.
    gz[gz.size() / 2] = static_cast<char>(gz[gz.size() / 2] ^ 0xff);
    NetTestFolder::write(data / "bad", gz);
    EXPECT_FALSE(NetCommon::DecompressToDirectory((data / "bad").string(), (out / "b").string()).ok());
    EXPECT_FALSE(NetCommon::DecompressToDirectory((data / "absent").string(), out.path().string()).ok());
}

}  // namespace

namespace {

// A missing root gives an empty list, the same as a folder without files. Sorting makes the result
// comparable, since directory order is unspecified.
std::vector<std::string> filesBelow(const std::filesystem::path& root) {
    std::vector<std::string> found;
    if (!std::filesystem::exists(root)) return found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) found.push_back(e.path().lexically_relative(root).string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The names are all different and the contents empty, so 5000 entries come to only 87780 bytes and
// it is the number of entries that breaks a limit.
std::string manyEmptyEntries(int count) {
    std::string raw;
    for (int i = 0; i < count; ++i) raw += entry("e" + std::to_string(i), "");
    return raw;
}

struct BombCase {
    const char* what;
    std::string raw;         // decompressed content
    std::string refusalPart;  // a piece of the refusal
};

class StreamBombTest : public DirectoryStreamTest, public ::testing::WithParamInterface<BombCase> {};

// A small stream that would unpack to far more than a game is refused with a clear reason, and
// none of it stays, not even the harmless entries before the bomb.
TEST_P(StreamBombTest, IsRefusedAndLeavesNothing) {
    const auto& c = GetParam();
    writeGzip(data / "bomb", c.raw);
    // Confirms that the input really is small, so the refusal is about what it unpacks to.
    ASSERT_LT(std::filesystem::file_size(data / "bomb"), 200u * 1024) << c.what;
    // Two of the bombs start with an entry "a" holding "new". If entries were put in place before
    // the whole stream was accepted, this file would be overwritten.
    NetTestFolder::write(out / "t" / "a", "kept from before");
    const auto status = NetCommon::DecompressToDirectory((data / "bomb").string(), (out / "t").string());
    ASSERT_FALSE(status.ok()) << c.what;
    EXPECT_EQ(status.error().rfind("refused: ", 0), 0u) << status.error();
    EXPECT_NE(status.error().find(c.refusalPart), std::string::npos) << status.error();
    EXPECT_EQ(filesBelow(out / "t"), std::vector<std::string>{"a"}) << c.what;
    EXPECT_EQ(NetTestFolder::read(out / "t" / "a"), "kept from before") << c.what;
}

// 8 MiB of zeros is below the 64 MiB entry limit, so the ratio has to catch it. The second case
// announces nearly 2 GiB but carries one byte, so it must be refused on the announced length
// alone.
INSTANTIATE_TEST_SUITE_P(
    Bombs, StreamBombTest,
    ::testing::Values(BombCase{"zeros a thousand to one", entry("a", "new") + entry("z", std::string(8 << 20, '\0')),
                               "100 times its size"},
                      BombCase{"one entry beyond the entry limit, announced",
                               entry("a", "new") + int32le(1) + std::string("b\0", 2) + int32le(0x7fffffff) + "x",
                               "more than 64 MiB"},
                      BombCase{"more entries than a game has", manyEmptyEntries(5000), "more than 4096 entries"}));

TEST_F(DirectoryStreamTest, LimitsBoundTheTotalAndEachEntryAsBytesArrive) {
    struct Case {
        const char* what;
        forgeon::net::UnpackLimits limits;
        std::string raw;
        bool ok;
    };
    // The accepted case totals 900 bytes with no entry over 600. Two blocks reach exactly 1000 and
    // the third makes 1500; 601 is one byte over the entry limit.
    forgeon::net::UnpackLimits small;
    small.maxTotalBytes = 1000;
    small.maxEntryBytes = 600;
    small.maxEntries = 3;
    const std::string block(500, 'q');
    const Case cases[] = {
        {"within every limit", small, entry("a", block) + entry("b", std::string(400, 'r')), true},
        {"the total passes its limit", small, entry("a", block) + entry("b", block) + entry("c", block), false},
        {"one entry passes its limit", small, entry("a", std::string(601, 'q')), false},
        {"a fourth entry", small, entry("a", "") + entry("b", "") + entry("c", "") + entry("d", ""), false},
    };
    for (const auto& c : cases) {
        // A new target for each case, so files from an accepted case cannot be taken for leftovers
        // of a refused one.
        NetTestFolder target;
        writeGzip(data / "in", c.raw);
        const auto status = forgeon::net::DirectoryStream::read(data / "in", target.path(), {}, c.limits);
        EXPECT_EQ(status.ok(), c.ok) << c.what << ": " << status.error();
        if (!c.ok) {
            EXPECT_TRUE(filesBelow(target.path()).empty()) << c.what;
        } else {
            EXPECT_EQ(NetTestFolder::read(target / "a"), block) << c.what;
        }
    }
}

// Entries land under their own names only once all are whole: a reader never sees a temporary.
TEST_F(DirectoryStreamTest, NoTemporaryIsLeftAfterReadingOrRefusing) {
    writeGzip(data / "in", entry("a", "1") + entry("b", std::string(70000, 'x')));
    ASSERT_TRUE(NetCommon::DecompressToDirectory((data / "in").string(), out.path().string()).ok());
    EXPECT_EQ(filesBelow(out.path()), (std::vector<std::string>{"a", "b"}));
    writeGzip(data / "bomb", entry("c", "1") + entry("z", std::string(8 << 20, '\0')));
    EXPECT_FALSE(NetCommon::DecompressToDirectory((data / "bomb").string(), out.path().string()).ok());
    // The list is unchanged: "c", which came whole before the bomb, is missing as well.
    EXPECT_EQ(filesBelow(out.path()), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
