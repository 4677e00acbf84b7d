// Right-to-left text as the fonts must draw it: reordered, and Arabic letters joined.
#include <gtest/gtest.h>

#include "frontend/BidiText.h"

namespace {

TEST(BidiText, RightToLeftTextIsReorderedAndJoinedOtherTextIsLeftAlone) {
    struct Case {
        const char* name;
        const char* logical;
        const char* drawn;
    };
    const Case cases[] = {
        {"latin", "Logged As : Kel", "Logged As : Kel"},
        {"cyrillic and CJK", "Игра 游戏", "Игра 游戏"},
        {"empty", "", ""},
        // Hebrew has no joining: only the order turns.
        {"hebrew", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD7\x9D\xD7\x95\xD7\x9C\xD7\xA9"},
        // "سلام" from the left: final meem, the lam-alef ligature, initial seen; no filler left.
        {"arabic joined", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", "\xEF\xBB\xA1\xEF\xBB\xBC\xEF\xBA\xB3"},
        // "كتب": final beh, medial teh, initial kaf.
        {"arabic letters", "\xD9\x83\xD8\xAA\xD8\xA8", "\xEF\xBA\x90\xEF\xBA\x98\xEF\xBB\x9B"},
        // A left-to-right line keeps its order; the Arabic word inside it turns.
        {"mixed, English first", "Name: \xD7\xA9\xD7\x9C", "Name: \xD7\x9C\xD7\xA9"},
        // Each line is its own paragraph.
        {"two lines", "\xD7\xA9\xD7\x9C\nab", "\xD7\x9C\xD7\xA9\nab"},
    };
    for (const Case& c : cases) EXPECT_EQ(frontend::visualOrder(c.logical), c.drawn) << c.name;
}

}  // namespace
