/*
 * Tests stepping, counting, snapping, encoding and decoding of UTF-8 text by byte offset, for
 * well-formed and broken input alike. Each sample lists its character starts plus the end offset,
 * and walks in both directions must give that same list.
 */
#include <gtest/gtest.h>

#include "engine/ui/Utf8Text.h"

namespace utf8 = engine::utf8;

namespace {

// Every character start reached by next() from 0, and the same walked back with previous().
std::vector<std::size_t> forward(std::string_view s) {
    std::vector<std::size_t> out{0};
    // Ends only because next() moves forward on each call, even over a broken byte.
    for (std::size_t i = 0; i < s.size();) out.push_back(i = utf8::next(s, i));
    return out;
}
std::vector<std::size_t> backward(std::string_view s) {
    std::vector<std::size_t> out{s.size()};
    // Inserting at the front keeps the offsets ascending, so the result compares directly with
    // forward().
    for (std::size_t i = s.size(); i > 0;) out.insert(out.begin(), i = utf8::previous(s, i));
    return out;
}

TEST(Utf8Text, StepsByWholeCharactersAlsoThroughMalformedBytes) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::size_t> starts;
    };
    const Case cases[] = {
        {"ASCII", "ab", {0, 1, 2}},
        {"two, three and four bytes", "\xD0\xB4\xE4\xBD\xA0\xF0\x9F\x98\x80", {0, 2, 5, 9}},
        {"a stray continuation byte is one character", "a\x80" "b", {0, 1, 2, 3}},
        {"a cut-off sequence ends where the text does", "a\xE4\xBD", {0, 1, 3}},
        {"a lead byte without its continuation", "\xE4" "ab", {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(forward(c.text), c.starts) << c.what;
        EXPECT_EQ(backward(c.text), c.starts) << c.what;
        // The list also holds the end offset, hence one less.
        EXPECT_EQ(utf8::count(c.text), c.starts.size() - 1) << c.what;
        for (std::size_t i = 0; i <= c.text.size(); ++i) {
            // Offset 4 in the second text lies inside the character at 2..5: snapping to 2 passes,
            // to 5 does not.
            std::size_t s = utf8::snap(c.text, i);
            EXPECT_TRUE(std::find(c.starts.begin(), c.starts.end(), s) != c.starts.end()) << c.what << " at " << i;
            EXPECT_LE(s, i) << c.what;
        }
    }
}

TEST(Utf8Text, DecodesAndEncodesCodePoints) {
    const char32_t points[] = {U'a', U'д', U'你', U'ع', U'\U0001F600'};
    std::string s;
    for (char32_t p : points) utf8::append(s, p);
    // The encoded lengths are 1, 2, 3, 2 and 4 bytes, so at visits 0, 1, 3, 6 and 8.
    std::size_t at = 0;
    for (char32_t p : points) {
        EXPECT_EQ(utf8::decodeAt(s, at), p);
        at = utf8::next(s, at);
    }
    EXPECT_EQ(utf8::decodeAt("\x80", 0), U'\uFFFD');
    EXPECT_EQ(utf8::decodeAt("\xE4\xBD", 0), U'\uFFFD');
}

}  // namespace
