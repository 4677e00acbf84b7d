/*
 * Writes RGBA floats as hex digits and reads HTML colours back into floats. The two directions are
 * not mirror images: the writer puts no "#" in front, while the parser demands one.
 */
#include "editor/EditorColorText.h"

#include <algorithm>
#include <cmath>

namespace forgeon::editor {
namespace {

int channelByte(float component) {
  const float scaled = std::round(component * 255.0f);
  if (!(scaled >= 0.0f)) return 0;  // also catches NaN
  // Clamped before the cast, because converting a float beyond the range of int is undefined. A
  // component of 0.5 scales to 127.5 and rounds to 128, written "80".
  return static_cast<int>(std::min(scaled, 255.0f));
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string colorToHexText(const ColorComponents& rgba) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(8);
  for (float component : rgba) {
    const int byte = channelByte(component);
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0xF]);
  }
  return out;
}

std::optional<ColorComponents> parseHtmlColor(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::nullopt;
  text.remove_prefix(1);
  const std::size_t n = text.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  // Checking every digit first means hexDigit cannot return -1 in the loop below.
  for (char c : text)
    if (hexDigit(c) < 0) return std::nullopt;

  const bool oneDigit = (n == 3 || n == 4);
  const std::size_t channels = oneDigit ? n : n / 2;
  // Alpha starts at 1, so three or six digits, which fill only three channels, give an opaque
  // colour.
  ColorComponents out{0.0f, 0.0f, 0.0f, 1.0f};
  for (std::size_t i = 0; i < channels; ++i) {
    int value = 0;
    if (oneDigit) {
      const int d = hexDigit(text[i]);
      // Doubles the digit: the 8 in "#F80" becomes 8 * 16 + 8 = 136, the same as "88".
      value = d * 16 + d;
    } else {
      value = hexDigit(text[2 * i]) * 16 + hexDigit(text[2 * i + 1]);
    }
    out[i] = static_cast<float>(value) / 255.0f;
  }
  return out;
}

}  // namespace forgeon::editor
