#pragma once
// Text of the right-to-left scripts (Arabic, Hebrew) in the order it is drawn, left to right, with
// Arabic letters in their joined forms: the fonts draw one glyph per character and know nothing of
// direction or joining. Each line is its own paragraph; its direction is that of its first letter.
#include <string>
#include <string_view>

namespace frontend {

// `utf8` as drawn; text without a right-to-left character comes back unchanged.
std::string visualOrder(std::string_view utf8);

}  // namespace frontend
