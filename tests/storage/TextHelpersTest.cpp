/*
 * Text helpers are checked through tables of input and expected output, and the stream copy
 * through in-memory streams. Hex encoding works on UTF-16 code units and decoding on pairs of
 * digits, so a round trip is shown here only for plain ASCII text. The decoder and the copy report
 * failure in their result, while the character filters just drop what they don't want.
 */
#include "storage/Extensions.h"
#include "storage/RegexConvert.h"
#include "storage/StorageCommon.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using forgeon::storage::Extensions;
using forgeon::storage::RegexConvert;
using forgeon::storage::StorageCommon;

TEST(HexText, EncodesUtf16CodeUnits) {
    struct Case {
        const char* text;
        const char* hex;
    };
    // A code unit below 0x100 takes two digits and a larger one four, so "é" gives e9 and "€"
    // gives 20ac. The emoji lies above U+FFFF and becomes the surrogate pair d83d de00. The lone
    // byte 0xFF is not valid UTF-8 and is encoded as the replacement character U+FFFD.
    const Case cases[] = {{"abc", "616263"},
                          {"", ""},
                          {"\n", "0a"},
                          {"é", "e9"},
                          {"€", "20ac"},
                          {"😀", "d83dde00"},
                          {"\xFF", "fffd"}};
    for (const auto& c : cases) EXPECT_EQ(StorageCommon::ConvertStringToHex(c.text), c.hex) << c.text;
}

TEST(HexText, DecodesPairsAndRefusesBadInput) {
    EXPECT_EQ(*StorageCommon::ConvertHexToString("616263"), "abc");
    EXPECT_EQ(*StorageCommon::ConvertHexToString("4A4b"), "JK");
    EXPECT_EQ(*StorageCommon::ConvertHexToString(""), "");
    EXPECT_EQ(*StorageCommon::ConvertHexToString("e9"), "é");
    // An odd digit count and a non-hex digit must fail, and so must signs and spaces, which the
    // standard number parsers may accept.
    for (const char* bad : {"616", "6g", "-1", " 1", "+1"}) {
        auto r = StorageCommon::ConvertHexToString(bad);
        EXPECT_FALSE(r.ok()) << bad;
        EXPECT_FALSE(r.error().empty());
    }
    EXPECT_EQ(*StorageCommon::ConvertHexToString(StorageCommon::ConvertStringToHex("Level 3!")), "Level 3!");
}

TEST(RegexConvertTest, KeepsOnlyTheWantedAsciiCharacters) {
    struct Case {
        const char* input;
        const char* alnum;
        const char* alpha;
        const char* digits;
    };
    // Only ASCII counts: "ü" is dropped, not turned into "u", and the Arabic digit and the Roman
    // numeral vanish too.
    const Case cases[] = {{"Abc_12-x", "Abc12x", "Abcx", "12"},
                          {"", "", "", ""},
                          {"Zürich 8001", "Zrich8001", "Zrich", "8001"},
                          {"٣ Ⅻ", "", "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(RegexConvert::ToAlphaNumericOnly(c.input), c.alnum) << c.input;
        EXPECT_EQ(RegexConvert::ToAlphaOnly(c.input), c.alpha) << c.input;
        EXPECT_EQ(RegexConvert::ToNumericOnly(c.input), c.digits) << c.input;
    }
}

TEST(ExtensionsTest, CopiesEverythingAcrossBlockBoundaries) {
    // The sizes cover no data, less than a block, exactly one block, one byte over, and several
    // blocks with a partial last one.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, Extensions::kCopyBlock, Extensions::kCopyBlock + 1,
                             3 * Extensions::kCopyBlock + 17}) {
        std::string payload(size, '\0');
        for (std::size_t i = 0; i < size; ++i) payload[i] = static_cast<char>(i * 31 + 7);
        std::istringstream in(payload);
        std::ostringstream out;
        auto copied = Extensions::CopyTo(in, out);
        ASSERT_TRUE(copied.ok());
        EXPECT_EQ(*copied, size);
        EXPECT_EQ(out.str(), payload);
    }
}

TEST(ExtensionsTest, ReportsARefusingOutput) {
    std::istringstream in(std::string(100, 'x'));
    std::ostringstream out;
    // With badbit set beforehand every write to the stream fails, so the copy has to notice the
    // output's state.
    out.setstate(std::ios::badbit);
    EXPECT_FALSE(Extensions::CopyTo(in, out).ok());
}

}  // namespace
