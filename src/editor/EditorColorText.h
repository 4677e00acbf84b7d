#pragma once
// Colour <-> text conversions used by the level file's colour entries.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace forgeon::editor {

// RGBA components, each 0..1.
using ColorComponents = std::array<float, 4>;

// Eight upper-case hexadecimal digits (RRGGBBAA); each channel is rounded to the nearest
// integer of component * 255 and clamped to 0..255, so out-of-range inputs never wrap.
std::string colorToHexText(const ColorComponents& rgba);

// Parses HTML notation: "#" followed by 3, 4, 6 or 8 hex digits of either case. One-digit
// channels are doubled; without alpha the colour is opaque. Anything else gives no colour.
std::optional<ColorComponents> parseHtmlColor(std::string_view text);

}  // namespace forgeon::editor
