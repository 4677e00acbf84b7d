/*
 * Pins the byte layout of a stored dictionary and how the reader treats damaged input. A file is a
 * four-byte pair count, lowest byte first, then each key and value as a varint length followed by
 * its bytes. Much of the input is built by hand with bytes() and header(), so a mistake shared by
 * writer and reader can't cancel itself out. The DictionaryFiles tests take the same data through
 * StorageCommon to real files.
 */
#include "storage/DictionaryCodec.h"
#include "storage/StorageCommon.h"

#include "TempFolder.h"


namespace {

using forgeon::storage::DictionaryCodec;
using forgeon::storage::OrderedDictionary;
using forgeon::storage::StorageCommon;

// Takes int because values above 127, such as 0xC8, would be a narrowing error in a braced list of
// signed char.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s.push_back(static_cast<char>(b));
    return s;
}

// In order: count 2, length 2 and "ab", length 0 for the empty value, length 0 for the empty key,
// length 1 and "c".
TEST(DictionaryCodec, EncodesCountAndStringsExactly) {
    OrderedDictionary d{{"ab", ""}, {"", "c"}};
    EXPECT_EQ(DictionaryCodec::encode(d), bytes({2, 0, 0, 0, 2, 'a', 'b', 0, 0, 1, 'c'}));
}

// 200 is 128 + 72: the low seven bits, 72, get the continuation bit and become 0xC8, and the
// remaining 1 follows as 0x01. 127 still fits in one byte.
TEST(DictionaryCodec, LongStringLengthTakesTwoVarintBytes) {
    std::string s;
    DictionaryCodec::appendString(s, std::string(200, 'x'));
    ASSERT_EQ(s.size(), 202u);
    EXPECT_EQ(static_cast<unsigned char>(s[0]), 0xC8);
    EXPECT_EQ(static_cast<unsigned char>(s[1]), 0x01);
    std::string t;
    DictionaryCodec::appendString(t, std::string(127, 'x'));
    EXPECT_EQ(static_cast<unsigned char>(t[0]), 0x7F);
    EXPECT_EQ(t.size(), 128u);
}

// A length takes one more varint byte at each power of 128; the lengths on both sides of the
// first two steps are where an off-by-one in the writer shows.
struct LengthCase {
    std::size_t length;
    std::string prefix;  // the varint the writer must put before the bytes
};

class DictionaryLengthBoundary : public ::testing::TestWithParam<LengthCase> {};

TEST_P(DictionaryLengthBoundary, IsWrittenAsItsVarintAndReadBack) {
    const LengthCase& c = GetParam();
    const std::string text(c.length, 'x');
    std::string written;
    DictionaryCodec::appendString(written, text);
    EXPECT_EQ(written.substr(0, c.prefix.size()), c.prefix);
    EXPECT_EQ(written.size(), c.prefix.size() + c.length);

    // The long text serves once as key and once as value, so both are read back at the boundary
    // length.
    OrderedDictionary d{{text, "v"}, {"k", text}};
    auto back = DictionaryCodec::decode(DictionaryCodec::encode(d));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, d);
}

// 16383 is 127 + 127 * 128, the largest length that fits in two bytes (FF 7F); 16384 is 128 * 128
// and needs a third.
INSTANTIATE_TEST_SUITE_P(PowersOf128, DictionaryLengthBoundary,
                         ::testing::Values(LengthCase{127, bytes({0x7F})}, LengthCase{128, bytes({0x80, 0x01})},
                                           LengthCase{16383, bytes({0xFF, 0x7F})},
                                           LengthCase{16384, bytes({0x80, 0x80, 0x01})}),
                         [](const auto& info) { return "Length" + std::to_string(info.param.length); });

TEST(DictionaryCodec, RoundTripKeepsOrderAndUtf8) {
    OrderedDictionary d{{"FOREST_LEVEL_DATA_0_0", "SCENE_NAME_TYPE=FOREST"},
                        {"EXT_DATA_INFO_gameDescription", "Описание — 説明\n"},
                        {"EXT_DATA_INFO_TOTAL_LEVELS_NUMBER", "1"},
                        {"big", std::string(70000, 'q')}};
    auto back = DictionaryCodec::decode(DictionaryCodec::encode(d));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, d);
}

// The count covers pairs in the file, not distinct keys: three pairs are read, but the second "a"
// overwrites the first one's value in place, leaving two entries.
TEST(DictionaryCodec, RepeatedKeyKeepsFirstPositionAndLaterValue) {
    std::string file = bytes({3, 0, 0, 0});
    for (auto [k, v] : {std::pair{"a", "1"}, {"b", "2"}, {"a", "3"}}) {
        DictionaryCodec::appendString(file, k);
        DictionaryCodec::appendString(file, v);
    }
    auto d = DictionaryCodec::decode(file);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d->entries(), (std::vector<OrderedDictionary::Entry>{{"a", "3"}, {"b", "2"}}));
}

// The count is signed: four 0xFF bytes are -1, and 0, 0, 0, 0x80 is the lowest 32-bit value.
// Neither may be taken as a huge unsigned count.
TEST(DictionaryCodec, ZeroOrNegativeCountIsEmptyWhateverFollows) {
    for (const std::string& file : {bytes({0, 0, 0, 0}), bytes({0, 0, 0, 0, 9, 9}), bytes({0xFF, 0xFF, 0xFF, 0xFF}),
                                    bytes({0, 0, 0, 0x80, 1, 'a'})}) {
        auto d = DictionaryCodec::decode(file);
        ASSERT_TRUE(d.ok()) << d.error();
        EXPECT_TRUE(d->empty());
    }
}

TEST(DictionaryCodec, BytesAfterTheLastPairAreIgnored) {
    std::string file = DictionaryCodec::encode(OrderedDictionary{{"k", "v"}}) + "trailing old bytes";
    auto d = DictionaryCodec::decode(file);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(*d, (OrderedDictionary{{"k", "v"}}));
}

struct MalformedCase {
    const char* name;
    std::string file;
    const char* reasonPart;  // expected in the message
};

class MalformedDictionary : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedDictionary, IsRefusedQuicklyWithAReason) {
    const auto& c = GetParam();
    auto d = DictionaryCodec::decode(c.file);
    ASSERT_FALSE(d.ok());
    EXPECT_NE(d.error().find(c.reasonPart), std::string::npos) << d.error();
}

std::string header(std::uint32_t count) {
    return bytes({int(count & 0xFF), int((count >> 8) & 0xFF), int((count >> 16) & 0xFF), int(count >> 24)});
}

// Each row gets past the earlier checks to reach its own. HugeCount must be refused by comparing
// the count with the file size. MissingValue has enough bytes for two minimal pairs but ends where
// the second value's length belongs. FF FF FF FF 07 is 2147483647, the largest int, so it fails on
// the missing bytes, while a last byte of 0F exceeds int and is refused as too large.
// OverlongVarint still has its continuation bit set in the fifth byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedDictionary,
    ::testing::Values(
        MalformedCase{"Empty", "", "4-byte pair count"},
        MalformedCase{"ShortCount", bytes({1, 0}), "4-byte pair count"},
        MalformedCase{"CountWithoutPairs", header(1), "larger than the file"},
        MalformedCase{"HugeCount", header(0x7FFFFFFF) + std::string(4096, '\0'), "larger than the file"},
        MalformedCase{"TruncatedValue", header(1) + bytes({1, 'k', 5, 'a', 'b'}), "claims 5 bytes"},
        MalformedCase{"MissingValue", header(2) + bytes({1, 'k', 1, 'v', 1, 'x'}), "ends inside a string length"},
        MalformedCase{"HugeLength", header(1) + bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07}) + std::string(3000, 'a'),
                      "claims 2147483647 bytes"},
        MalformedCase{"LengthBeyondInt", header(1) + bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0, 0}), "too large"},
        MalformedCase{"OverlongVarint", header(1) + bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 0, 0}),
                      "longer than five bytes"},
        MalformedCase{"VarintCutByEnd", header(1) + bytes({0x81, 0x81}), "ends inside a string length"}),
    [](const auto& info) { return std::string(info.param.name); });

class DictionaryFiles : public forgeon::testing::StorageFixture {};

// The keys are deliberately out of alphabetical order, so sorting anywhere on the way would show.
// One reader takes a bare name in the data folder, the other a full path.
TEST_F(DictionaryFiles, ThreePairsWrittenAndReadInOrder) {
    OrderedDictionary d{{"z", "1"}, {"a", "2"}, {"m", "3"}};
    ASSERT_TRUE(StorageCommon::WriteDictionaryToFile(d, "pkg").ok());
    auto back = StorageCommon::ReadDictionaryFromFile("pkg");
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->entries(), d.entries());
    auto full = StorageCommon::ReadDictionaryFromFileNoPrefix(data() / "pkg");
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(*full, d);
}

TEST_F(DictionaryFiles, ShorterRewriteReadsBackExactly) {
    ASSERT_TRUE(StorageCommon::WriteDictionaryToFile({{"a", std::string(500, 'x')}, {"b", "y"}}, "pkg").ok());
    ASSERT_TRUE(StorageCommon::WriteDictionaryToFile({{"c", "z"}}, "pkg").ok());
    // Raw bytes are compared because the decoder ignores whatever follows the last pair; leftovers
    // of the longer file would go unnoticed in a decoded comparison.
    EXPECT_EQ(forgeon::testing::readBytes(data() / "pkg"), DictionaryCodec::encode({{"c", "z"}}));
}

TEST_F(DictionaryFiles, MissingAndMalformedFilesAreReadFailuresNamingTheFile) {
    auto missing = StorageCommon::ReadDictionaryFromFile("absent");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("absent"), std::string::npos);

    forgeon::testing::writeBytes(data() / "bad", header(0x7FFFFFFF) + std::string(4000, 'x'));
    auto bad = StorageCommon::ReadDictionaryFromFile("bad");
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find((data() / "bad").string()), std::string::npos) << bad.error();
}

TEST_F(DictionaryFiles, FailedWriteKeepsTheOldPackage) {
    ASSERT_TRUE(StorageCommon::WriteDictionaryToFile({{"old", "1"}}, "pkg").ok());
    // The forced failure is switched off right after the write, before any check, so it doesn't
    // carry over into later steps.
    engine::AtomicFile::failAtForTests(engine::AtomicFile::FailStep::Write);
    auto status = StorageCommon::WriteDictionaryToFile({{"new", "2"}}, "pkg");
    engine::AtomicFile::failAtForTests(engine::AtomicFile::FailStep::None);
    EXPECT_FALSE(status.ok());
    auto back = StorageCommon::ReadDictionaryFromFile("pkg");
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, (OrderedDictionary{{"old", "1"}}));
}

// Erasing "a" moves "b" and "c" one place forward. The put on "c" and the lookup of "b" then fail
// if the index still holds the old positions.
TEST(OrderedDictionaryTest, EraseKeepsOrderAndIndex) {
    OrderedDictionary d{{"a", "1"}, {"b", "2"}, {"c", "3"}};
    EXPECT_TRUE(d.erase("a"));
    EXPECT_FALSE(d.erase("a"));
    d.put("c", "33");
    EXPECT_EQ(d.entries(), (std::vector<OrderedDictionary::Entry>{{"b", "2"}, {"c", "33"}}));
    ASSERT_NE(d.find("b"), nullptr);
    EXPECT_EQ(*d.find("b"), "2");
}

}  // namespace
