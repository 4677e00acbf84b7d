/*
 * Judges a typed name by its characters rather than its bytes. Each public check first runs the
 * text through decode(), which yields code points or nothing, and then applies its own test to
 * them. The checks differ in how they treat undecodable text: the length is withheld, the digit
 * check falls back to the raw bytes, and the file-name check rejects it. They share only constant
 * tables, so they can be called in any order.
 */
#include "shell/ProfileNameRules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace forgeon::shell {

namespace {

// First code point of every run of ten decimal digits (Unicode general category Nd).
constexpr std::array<char32_t, 63> kDigitRunStarts = {
    0x0030,  0x0660,  0x06F0,  0x07C0,  0x0966,  0x09E6,  0x0A66,  0x0AE6,  0x0B66,  0x0BE6,  0x0C66,
    0x0CE6,  0x0D66,  0x0DE6,  0x0E50,  0x0ED0,  0x0F20,  0x1040,  0x1090,  0x17E0,  0x1810,  0x1946,
    0x19D0,  0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,  0xA8D0,  0xA900,  0xA9D0,
    0xA9F0,  0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x10D30, 0x11066, 0x110F0, 0x11136, 0x111D0, 0x112F0,
    0x11450, 0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0, 0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x11F50,
    0x16A60, 0x16AC0, 0x16B50, 0x1E140, 0x1E2F0, 0x1E4F0, 0x1E950, 0x1FBF0,
};
// The mathematical digits are five runs of ten in a row.
constexpr char32_t kMathDigitsFirst = 0x1D7CE;
// Inclusive, unlike the end of a run in the table: 0x1D7FF - 0x1D7CE + 1 = 50, five runs of ten.
constexpr char32_t kMathDigitsLast = 0x1D7FF;

bool isDecimalDigit(char32_t cp) {
  if (cp >= kMathDigitsFirst && cp <= kMathDigitsLast) return true;
  // The table stores only starts, so each entry covers start to start + 9. For 0x0663 the entry
  // 0x0660 matches, as 0x0663 is below 0x066A.
  return std::any_of(kDigitRunStarts.begin(), kDigitRunStarts.end(),
                     [cp](char32_t start) { return cp >= start && cp < start + 10; });
}

// Strict UTF-8 decoding (no overlong forms, no surrogates); nullopt on bad bytes.
std::optional<std::vector<char32_t>> decode(std::string_view s) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < s.size()) {
    // The cast keeps bytes from 0x80 up positive where char is signed; the comparison with 0x80
    // below depends on it.
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    char32_t cp = 0;
    if (c < 0x80) { len = 1; cp = c; }
    else if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
    else return std::nullopt;
    // Must come before the loop, which would otherwise read past the end when a sequence is cut
    // short.
    if (i + len > s.size()) return std::nullopt;
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return std::nullopt;
      // Each continuation byte adds six bits. For C3 A9 the lead leaves 3, and (3 << 6) | 0x29
      // gives 0xE9.
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr char32_t kMinForLength[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The minimum is indexed by sequence length. C0 AF decodes to 0x2F in two bytes, below 0x80,
    // and is refused as overlong.
    if (cp < kMinForLength[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out.push_back(cp);
    i += len;
  }
  return out;
}

}  // namespace

namespace ProfileNameRules {

std::optional<std::size_t> utf16Length(std::string_view utf8) {
  const auto cps = decode(utf8);
  if (!cps) return std::nullopt;
  std::size_t n = 0;
  // Code points from 0x10000 up need a surrogate pair in UTF-16, so "A" followed by U+1F600 counts
  // 1 + 2 = 3. Empty text gives 0, not nullopt.
  for (const auto cp : *cps) n += cp >= 0x10000 ? 2 : 1;
  return n;
}

bool containsDecimalDigit(std::string_view utf8) {
  const auto cps = decode(utf8);
  if (!cps) {
    // Undecodable text still must not slip an ASCII digit past the check.
    return std::any_of(utf8.begin(), utf8.end(), [](char c) { return c >= '0' && c <= '9'; });
  }
  return std::any_of(cps->begin(), cps->end(), isDecimalDigit);
}

bool containsUnsafeCharacter(std::string_view utf8) {
  const auto cps = decode(utf8);
  // Without code points there is nothing to test, so the answer is the refusing one.
  if (!cps) return true;
  return std::any_of(cps->begin(), cps->end(), [](char32_t cp) {
    return cp == '/' || cp == '\\' || cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
  });
}

}  // namespace ProfileNameRules

}  // namespace forgeon::shell
