/*
 * Tests the dict tool's two commands: dump turns a dictionary file into text lines, write turns
 * such lines back into a file. Most tests call runDictToolStreams with string streams, and one
 * runs the built program to cover real standard input. The fixture gives each test its own
 * temporary folder. DictionaryCodec prepares or decodes many of the files, so the tool is compared
 * with the codec and not just with itself. A table of bad runs at the end covers the failures.
 */
#include "app/DictTool.h"

#include "storage/DictionaryCodec.h"
#include "storage/OrderedDictionary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using forgeon::storage::DictionaryCodec;
using forgeon::storage::OrderedDictionary;

class DictToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "forgeon-dict-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs a writable,
        // null-terminated copy of the pattern.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        ASSERT_NE(::mkdtemp(buf.data()), nullptr);
        dir = buf.data();
    }
    void TearDown() override { fs::remove_all(dir); }

    struct Run {
        int status;
        std::string out, err;
    };
    // The arguments start at the tool's own command, "dump" or "write", without the program's name
    // or the word "dict".
    Run run(std::vector<std::string> args, const std::string& input = {}) {
        std::istringstream in(input);
        std::ostringstream out, err;
        int status = forgeon::app::runDictToolStreams(args, in, out, err);
        return {status, out.str(), err.str()};
    }
    void writeFile(const fs::path& p, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the next line uses it.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string readFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Counts line ends, so a last line without one is not counted.
    static int lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

    fs::path dir;
};

TEST_F(DictToolTest, DumpPrintsEntriesInFileOrderWithEscapes) {
    const auto file = dir / "pkg";
    writeFile(file, DictionaryCodec::encode({{"FOREST_LEVEL_DATA_0_0", "SCENE_NAME_TYPE=FOREST"},
                                             {"EXT_DATA_INFO_gameDescription", "line one\r\nsecond\tcol \\ end\n"},
                                             {"a", ""}}));
    auto r = run({"dump", file.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "FOREST_LEVEL_DATA_0_0\tSCENE_NAME_TYPE=FOREST\n"
              "EXT_DATA_INFO_gameDescription\tline one\\r\\nsecond\\tcol \\\\ end\\n\n"
              "a\t\n");
}

// A file written elsewhere may repeat a key: the dump shows what the program reads from it (the
// first place, the last value), exactly as the dictionary reader does.
TEST_F(DictToolTest, DumpShowsARepeatedKeyOfTheFileAsTheProgramReadsIt) {
    // The file is built by hand because an OrderedDictionary holds a key once and could not supply
    // the repeat. It starts with the pair count 4 in four bytes, lowest first. The explicit length
    // is needed, since the literal would otherwise end at its first zero byte.
    std::string bytes("\x04\x00\x00\x00", 4);
    // Keys and values alternate: k=first, other=x, k=last, tail=y.
    for (const char* piece : {"k", "first", "other", "x", "k", "last", "tail", "y"}) DictionaryCodec::appendString(bytes, piece);
    const auto file = dir / "repeated";
    writeFile(file, bytes);
    auto r = run({"dump", file.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // The four pairs give three entries: k keeps its place at the front but shows "last".
    EXPECT_EQ(r.out, "k\tlast\nother\tx\ntail\ty\n");
    auto decoded = DictionaryCodec::decode(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), 3u);
}

TEST_F(DictToolTest, WriteThenDumpRoundTrips) {
    const auto file = dir / "out";
    // A doubled backslash here is a single one in the text, so the second key holds the escape \t,
    // followed by the real tab that separates key and value.
    const std::string input = "k1\tv1\nkey\\twith tab\tvalue\\\\with\\nbreaks\\r\nempty\t\n";
    ASSERT_EQ(run({"write", file.string()}, input).status, 0);
    auto back = DictionaryCodec::decode(readFile(file));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, (OrderedDictionary{{"k1", "v1"}, {"key\twith tab", "value\\with\nbreaks\r"}, {"empty", ""}}));
    EXPECT_EQ(run({"dump", file.string()}).out, input);
}

// The escaping tests texts eight bytes at a time: each byte that needs an escape, and its
// neighbours that do not (another control byte, '[' beside the backslash, DEL, UTF-8), at every
// place of a text longer than two words. And an output of several blocks comes out whole.
TEST_F(DictToolTest, EveryByteIsEscapedOrKeptWhereverItStandsAndLargeFilesComeBackWhole) {
    struct Byte {
        std::string raw, dumped;
    };
    // Each pair is the byte in the file and its form in the dump. The second row must come out
    // unchanged.
    const Byte bytes[] = {{"\\", "\\\\"}, {"\t", "\\t"}, {"\n", "\\n"},       {"\r", "\\r"},
                          {"\x1f", "\x1f"}, {"[", "["},   {"\x7f", "\x7f"}, {"\xc3\xa9", "\xc3\xa9"}};
    OrderedDictionary dictionary;
    std::string expected;
    // The lead of 0 to 19 bytes moves the tested byte through every place of two eight-byte words
    // and into a third. With eight bytes to test this makes 160 entries.
    for (std::size_t at = 0; at < 20; ++at) {
        for (const Byte& b : bytes) {
            // The current size serves as a running number, so no key repeats and the entries stay
            // in the order of `expected`.
            const std::string key = "k" + std::to_string(dictionary.size());
            const std::string lead(at, 'v');
            dictionary.put(key, lead + b.raw + "tail-of-the-text");
            expected += key + "\t" + lead + b.dumped + "tail-of-the-text\n";
        }
    }
    const auto small = dir / "bytes";
    writeFile(small, DictionaryCodec::encode(dictionary));
    EXPECT_EQ(run({"dump", small.string()}).out, expected);

    std::string input;
    // Adds lines until the input reaches 3 MiB. The tab in each value is written as an escape, so
    // the dump has to escape it again to match.
    for (int i = 0; input.size() < (3u << 20); ++i) input += "KEY_" + std::to_string(i) + "\tvalue\\t" + std::to_string(i) + "\n";
    const auto large = dir / "large";
    ASSERT_EQ(run({"write", large.string()}, input).status, 0);
    auto back = DictionaryCodec::decode(readFile(large));
    ASSERT_TRUE(back.ok());
    // Works as a count of entries because every line ends in a newline and no key repeats.
    EXPECT_EQ(back->size(), static_cast<std::size_t>(lines(input)));
    EXPECT_EQ(run({"dump", large.string()}).out, input);
}

TEST_F(DictToolTest, TheProgramReadsInputRedirectedFromAFileOrAPipeAlike) {
    // A file on standard input is mapped, a pipe is read: both must give the same package.
    const std::string input = "k1\tv1\nkey\\twith tab\tvalue\n";
    writeFile(dir / "entries.txt", input);
    const std::string program = std::string(FORGEON_BINARY_DIR) + "/src/forgeon";
    // The quotes cover only the folder; the shell joins them with the file name that follows, as
    // in '/tmp/x'/fromfile.
    const std::string folder = "'" + dir.string() + "'";
    ASSERT_EQ(std::system(("'" + program + "' dict write " + folder + "/fromfile < " + folder + "/entries.txt").c_str()), 0);
    ASSERT_EQ(std::system(("cat " + folder + "/entries.txt | '" + program + "' dict write " + folder + "/frompipe").c_str()), 0);
    // Compares the raw bytes of the two files, and the dump below shows that their shared content
    // is also the right one.
    EXPECT_EQ(readFile(dir / "fromfile"), readFile(dir / "frompipe"));
    EXPECT_EQ(run({"dump", (dir / "fromfile").string()}).out, input);
    // An empty file on standard input is an empty dictionary.
    writeFile(dir / "empty.txt", "");
    ASSERT_EQ(std::system(("'" + program + "' dict write " + folder + "/empty < " + folder + "/empty.txt").c_str()), 0);
    // An empty dictionary is just its four-byte pair count, zero.
    EXPECT_EQ(readFile(dir / "empty"), std::string(4, '\0'));
}

TEST_F(DictToolTest, WriteAcceptsCrLfInputAndKeepsFirstPositionOfARepeatedKey) {
    const auto file = dir / "out";
    // The raw carriage return belongs to the line end and is dropped, unlike an escaped \r, which
    // the round trip above keeps in the value. The repeated key a ends as 3 in first place.
    ASSERT_EQ(run({"write", file.string()}, "a\t1\r\nb\t2\r\na\t3\r\n").status, 0);
    EXPECT_EQ(run({"dump", file.string()}).out, "a\t3\nb\t2\n");
}

TEST_F(DictToolTest, EmptyInputWritesAnEmptyDictionary) {
    const auto file = dir / "out";
    ASSERT_EQ(run({"write", file.string()}, "").status, 0);
    EXPECT_EQ(readFile(file), std::string(4, '\0'));
}

struct BadRun {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the temporary folder
    std::string fileBytes;          // written to @/in when not empty
    std::string input;
    // A part of the expected message. The word "Usage" also marks the cases whose error need not
    // name a file.
    const char* reasonPart;
};
// Test listings show the case's name rather than its bytes.
void PrintTo(const BadRun& c, std::ostream* os) { *os << c.name; }

// Joins the temporary folder of DictToolTest with the table's parameter, so each case runs in a
// folder of its own.
class DictToolFailure : public DictToolTest, public ::testing::WithParamInterface<BadRun> {};

TEST_P(DictToolFailure, ExitsTwoWithOneLineNamingFileAndReason) {
    const auto& c = GetParam();
    if (!c.fileBytes.empty()) writeFile(dir / "in", c.fileBytes);
    // Written for every case, as the target that failed writes must leave alone.
    writeFile(dir / "keep", DictionaryCodec::encode({{"old", "entry"}}));
    std::vector<std::string> args;
    for (auto a : c.args) {
        // Replaces the first "@" only, which is enough for one path in each argument.
        if (auto at = a.find('@'); at != std::string::npos) a.replace(at, 1, dir.string());
        args.push_back(a);
    }
    auto r = run(args, c.input);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(lines(r.err), 1) << r.err;
    // Usage errors are left out because their argument list can be shorter: {"dump"} has no
    // args[1] to read.
    if (std::string_view(c.reasonPart) != "Usage") {
        EXPECT_NE(r.err.find(args[1]), std::string::npos) << r.err;
    }
    EXPECT_NE(r.err.find(c.reasonPart), std::string::npos) << r.err;
    // A failed write leaves the earlier file as it was.
    EXPECT_EQ(readFile(dir / "keep"), DictionaryCodec::encode({{"old", "entry"}}));
}

// Gives the four-byte pair count that opens a dictionary file, lowest byte first: count(1) is 01
// 00 00 00.
std::string count(std::uint32_t n) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DictToolFailure,
    ::testing::Values(
        BadRun{"MissingFile", {"dump", "@/absent"}, "", "", "no file"},
        BadRun{"Truncated", {"dump", "@/in"}, count(1) + std::string("\x01k\x05v", 4), "", "claims 5 bytes"},
        BadRun{"HugeCount", {"dump", "@/in"}, count(0x7FFFFFFF) + "abcdef", "", "larger than the file"},
        BadRun{"OverlongVarint", {"dump", "@/in"}, count(1) + std::string(6, '\x80') + "x", "", "longer than five"},
        BadRun{"TooShort", {"dump", "@/in"}, std::string("\x01", 1), "", "4-byte pair count"},
        BadRun{"Folder", {"dump", "@"}, "", "", "folder"},
        BadRun{"NoTab", {"write", "@/keep"}, "", "a\t1\nno tab here\n", "line 2 has no tab"},
        BadRun{"BadEscape", {"write", "@/keep"}, "", "a\\q\t1\n", "line 1 holds an unknown escape"},
        BadRun{"DanglingEscape", {"write", "@/keep"}, "", "a\t1\\\n", "line 1 holds an unknown escape"},
        BadRun{"RawTabInValue", {"write", "@/keep"}, "", "a\t1\t2\n", "raw tab"},
        BadRun{"MissingFolder", {"write", "@/none/out"}, "", "a\t1\n", "cannot create a temporary file"},
        BadRun{"NoFileArgument", {"dump"}, "", "", "Usage"},
        BadRun{"UnknownCommand", {"show", "@/keep"}, "", "", "Usage"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
