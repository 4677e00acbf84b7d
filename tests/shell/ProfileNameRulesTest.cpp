/*
 * Checks three questions asked about a profile name: whether it holds a decimal digit of any
 * script, whether it holds a character unfit for a name, and how long it is in 16-bit text units.
 * One table puts each text through all three, and a second test covers texts that cannot be
 * decoded and so have no length.
 */
#include "shell/ProfileNameRules.h"

#include <gtest/gtest.h>

#include <string>

using namespace forgeon::shell;

namespace {

struct NameCase {
  const char* label;
  std::string text;
  bool digit;
  bool unsafe;
  std::size_t units;  // 16-bit text units (ignored when the text is not UTF-8)
};

class ProfileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ProfileNames, ClassifiesTheText) {
  const auto& c = GetParam();
  EXPECT_EQ(ProfileNameRules::containsDecimalDigit(c.text), c.digit) << c.label;
  EXPECT_EQ(ProfileNameRules::containsUnsafeCharacter(c.text), c.unsafe) << c.label;
  // Undecodable texts give no length, so their 0 in the table is not compared.
  if (const auto n = ProfileNameRules::utf16Length(c.text)) {
    EXPECT_EQ(*n, c.units) << c.label;
  }
}

// Digits count in any script, but the Roman numeral and the superscript do not. The mathematical
// digit lies beyond 16 bits and takes two units, so "ab" plus it makes 4. The Devanagari literal
// is split because "abc" would otherwise be read as more hex digits, and the NUL case gives its
// length because a C string would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileNames,
    ::testing::Values(
        NameCase{"plain", "Zombies", false, false, 7},
        NameCase{"ascii digit", "Game2", true, false, 5},
        NameCase{"arabic-indic digit", "Game\xD9\xA3", true, false, 5},
        NameCase{"devanagari digit", "\xE0\xA5\xA7" "abc", true, false, 4},
        NameCase{"fullwidth digit", "ab\xEF\xBC\x95", true, false, 3},
        NameCase{"mathematical bold digit (surrogate pair)", "ab\xF0\x9D\x9F\x8E", true, false, 4},
        NameCase{"roman numeral is no decimal digit", "ab\xE2\x85\xA0", false, false, 3},
        NameCase{"superscript two is no decimal digit", "ab\xC2\xB2", false, false, 3},
        NameCase{"spaces and punctuation allowed", "my game!", false, false, 8},
        NameCase{"slash", "ab/cd", false, true, 5},
        NameCase{"backslash", "ab\\cd", false, true, 5},
        NameCase{"dot dot slash", "../evil", false, true, 7},
        NameCase{"line feed", "abc\ndef", false, true, 7},
        NameCase{"tab", "abc\tdef", false, true, 7},
        NameCase{"nul byte", std::string("abc\0def", 7), false, true, 7},
        NameCase{"delete", "abc\x7F", false, true, 4},
        NameCase{"C1 control", "abc\xC2\x85", false, true, 4},
        NameCase{"invalid utf-8", "abc\xFF", false, true, 0},
        NameCase{"invalid utf-8 with digit", "a1\xC3", true, true, 0},
        NameCase{"overlong slash", "ab\xC0\xAF", false, true, 0},
        NameCase{"four chinese", "\xE4\xB8\xAD\xE6\x96\x87\xE5\x90\x8D\xE5\xAD\x97", false, false, 4}),
    [](const auto& info) {
      std::string n = info.param.label;
      for (auto& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(ProfileNamesLength, RejectsUndecodableText) {
  // The three-byte character is cut off after two bytes, so the text as a whole has no length.
  EXPECT_FALSE(ProfileNameRules::utf16Length("ab\xE4\xB8").has_value());
  EXPECT_FALSE(ProfileNameRules::utf16Length("\xED\xA0\x80").has_value());  // lone surrogate
}

}  // namespace
