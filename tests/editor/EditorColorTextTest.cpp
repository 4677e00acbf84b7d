/*
 * Pins down the conversion between four float components, red, green, blue and alpha, and their
 * hex text in both directions. The two sides are not symmetric: colorToHexText writes eight digits
 * without '#', whereas parseHtmlColor insists on the '#' and takes 3, 4, 6 or 8 digits. The last
 * test joins them by adding the '#' itself.
 */
#include "editor/EditorColorText.h"

#include <gtest/gtest.h>

using forgeon::editor::ColorComponents;
using forgeon::editor::colorToHexText;
using forgeon::editor::parseHtmlColor;

TEST(EditorColorText, WritesEightUpperCaseDigitsRoundedAndClamped) {
  struct Case {
    ColorComponents in;
    const char* hex;
  };
  // A component is clamped to 0..1, multiplied by 255 and rounded: 0.5 gives 127.5 and so 80. The
  // last row sits around one half: 0.0021 gives 0.54 and becomes 01, 0.0019 gives 0.48 and becomes
  // 00.
  const Case cases[] = {
      {{1.0f, 0.5f, 0.0f, 1.0f}, "FF8000FF"},
      {{0.0f, 0.0f, 0.0f, 0.0f}, "00000000"},
      {{0.1f, 0.2f, 0.3f, 0.4f}, "1A334D66"},
      {{2.0f, -1.0f, 0.999f, 1.5f}, "FF00FFFF"},
      {{0.0039f, 0.0021f, 0.0019f, 1.0f}, "010100FF"},
  };
  for (const Case& c : cases) EXPECT_EQ(colorToHexText(c.in), c.hex);
}

TEST(EditorColorText, ParsesHtmlNotationsAndRefusesOthers) {
  struct Case {
    const char* text;
    bool ok;
    ColorComponents expected;
  };
  // In the short forms each digit is doubled, so the 8 in #F80 means 88, which is 136. Without
  // alpha digits the colour is opaque.
  const Case cases[] = {
      {"#FF8000FF", true, {1.0f, 128 / 255.0f, 0.0f, 1.0f}},
      {"#ff8000", true, {1.0f, 128 / 255.0f, 0.0f, 1.0f}},
      {"#F80", true, {1.0f, 136 / 255.0f, 0.0f, 1.0f}},
      {"#F808", true, {1.0f, 136 / 255.0f, 0.0f, 136 / 255.0f}},
      {"#00000000", true, {0.0f, 0.0f, 0.0f, 0.0f}},
      {"FF8000FF", false, {}},
      {"#", false, {}},
      {"#12345", false, {}},
      {"#1234567", false, {}},
      {"#GG0000", false, {}},
      {"#FF8000FF00", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    auto parsed = parseHtmlColor(c.text);
    ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
    // A refused text has no value to read, so the comparison must be skipped.
    if (!c.ok) continue;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR((*parsed)[i], c.expected[i], 1e-6) << c.text << " " << i;
  }
}

TEST(EditorColorText, RoundTripKeepsTheText) {
  for (const char* hex : {"FF8000FF", "12AB34CD", "00000000", "FFFFFFFF"}) {
    auto parsed = parseHtmlColor(std::string("#") + hex);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(colorToHexText(*parsed), hex);
  }
}
