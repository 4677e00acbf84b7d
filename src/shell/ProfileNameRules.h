#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace forgeon::shell {

// Checks the first-run form applies to the nickname and the game name before anything is sent.
namespace ProfileNameRules {

// Decoded code points of UTF-8 text; nullopt when the bytes are not valid UTF-8.
std::optional<std::size_t> utf16Length(std::string_view utf8);

// True when some character belongs to the Unicode decimal-digit class (Nd), not only 0 to 9.
bool containsDecimalDigit(std::string_view utf8);

// True when the text could not safely become part of a file name: a path separator,
// a control character (C0, DEL, C1) or bytes that are not valid UTF-8.
bool containsUnsafeCharacter(std::string_view utf8);

}  // namespace ProfileNameRules

}  // namespace forgeon::shell
