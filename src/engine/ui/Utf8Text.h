#pragma once
// Steps through UTF-8 text by whole characters (code points), so a caret or a cut never lands
// inside a character. Offsets are byte offsets; a stray continuation byte counts as a character
// of its own, so malformed text is still walked to its end.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// The offset of the character after the one at `at` (s.size() at the end).
std::size_t next(std::string_view s, std::size_t at);
// The offset of the character before `at` (0 at the start).
std::size_t previous(std::string_view s, std::size_t at);
// `at` moved back to the start of the character it falls in, and clamped to the text.
std::size_t snap(std::string_view s, std::size_t at);
std::size_t count(std::string_view s);
// The byte offset after the first `characters` characters.
std::size_t offsetOf(std::string_view s, std::size_t characters);
// The code point at `at` (U+FFFD for a malformed sequence).
char32_t decodeAt(std::string_view s, std::size_t at);
void append(std::string& out, char32_t codePoint);

// Word moves as text editors make them: Ctrl+Right skips the rest of a word and the blanks
// after it, Ctrl+Left the blanks before a word and the word.
std::size_t nextWordEnd(std::string_view s, std::size_t at);
std::size_t previousWordStart(std::string_view s, std::size_t at);
// The word (or run of blanks, or single mark) around `at`: [first, second).
std::pair<std::size_t, std::size_t> wordAround(std::string_view s, std::size_t at);

}  // namespace engine::utf8
