/*
 * Walks UTF-8 text by code point while using byte offsets throughout. next() and snap() define
 * where characters begin and end, also in malformed text, and the other functions step through
 * them instead of doing byte arithmetic of their own. Word movement sorts each decoded character
 * into blank, mark or word and moves while the kind stays the same. Functions taking an offset
 * accept one past the end.
 */
#include "engine/ui/Utf8Text.h"

namespace engine::utf8 {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Bytes of the sequence a lead byte starts (1 for ASCII, a stray continuation or a bad lead).
std::size_t sequenceLength(unsigned char lead) {
    // The leading one bits of the byte give the length: 0xE2 is 11100010, so its sequence has
    // three bytes.
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// Letters and digits of any script join a word; blanks and ASCII punctuation do not.
enum class CharKind { Blank, Mark, Word };

CharKind kindOf(char32_t cp) {
    // U+3000 has to be caught here, since the punctuation range tested further down includes it.
    if (cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == 0x3000 || cp == 0xA0) return CharKind::Blank;
    if (cp < 0x80) {
        bool alnum = (cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || cp == '_';
        return alnum ? CharKind::Word : CharKind::Mark;
    }
    // CJK and full-width punctuation end words too.
    if ((cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF00 && cp <= 0xFF0F) || (cp >= 0x2000 && cp <= 0x206F))
        return CharKind::Mark;
    return CharKind::Word;
}

CharKind kindAt(std::string_view s, std::size_t at) { return kindOf(decodeAt(s, at)); }

}  // namespace

std::size_t next(std::string_view s, std::size_t at) {
    if (at >= s.size()) return s.size();
    std::size_t end = at + 1;
    // The length is only an upper limit. The step ends early at the end of the text or at a byte
    // that is not a continuation, so E2 82 followed by "A" advances by two.
    const std::size_t length = sequenceLength(static_cast<unsigned char>(s[at]));
    while (end < s.size() && end - at < length && isContinuation(static_cast<unsigned char>(s[end]))) ++end;
    return end;
}

std::size_t previous(std::string_view s, std::size_t at) {
    if (at == 0) return 0;
    at = snap(s, at);
    if (at == 0) return 0;
    // at is now a character start, so at - 1 is the last byte of the character before, and
    // snapping finds where that one begins.
    return snap(s, at - 1);
}

std::size_t snap(std::string_view s, std::size_t at) {
    if (at >= s.size()) return s.size();
    if (!isContinuation(static_cast<unsigned char>(s[at]))) return at;
    // A lead byte up to three bytes back whose sequence reaches `at` owns it.
    for (std::size_t back = 1; back <= 3 && back <= at; ++back) {
        const std::size_t lead = at - back;
        const auto b = static_cast<unsigned char>(s[lead]);
        // The nearest lead owns the byte only if its sequence extends past it. In "A" followed by
        // 0x80 it does not, so the stray byte is its own start.
        if (!isContinuation(b)) return next(s, lead) > at ? lead : at;
    }
    return at;
}

std::size_t count(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i = next(s, i)) ++n;
    return n;
}

std::size_t offsetOf(std::string_view s, std::size_t characters) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < characters && i < s.size(); ++n) i = next(s, i);
    return i;
}

char32_t decodeAt(std::string_view s, std::size_t at) {
    if (at >= s.size()) return 0;
    const auto b = static_cast<unsigned char>(s[at]);
    const std::size_t length = sequenceLength(b);
    if (length == 1) return isContinuation(b) ? 0xFFFD : b;
    // A shorter step means the sequence is cut off. Returning here also keeps the reads of s[at +
    // k] below inside the text.
    if (next(s, at) - at != length) return 0xFFFD;
    // The mask keeps the lead's payload bits, and each further byte adds six. For E2 82 AC the
    // mask is 0x0F, and cp goes from 0x2 to 0x82 to 0x20AC.
    char32_t cp = b & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[at + k]) & 0x3F);
    return cp;
}

void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // The high bits go into the lead and the low six into the continuation: U+00E9 becomes C3
        // A9.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::size_t nextWordEnd(std::string_view s, std::size_t at) {
    at = snap(s, at);
    // A mark is a stop of its own and does not take the blanks after it. From the start of "foo,
    // bar" the stops are 3, 4 and 5.
    if (at < s.size() && kindAt(s, at) == CharKind::Mark) return next(s, at);
    while (at < s.size() && kindAt(s, at) == CharKind::Word) at = next(s, at);
    while (at < s.size() && kindAt(s, at) == CharKind::Blank) at = next(s, at);
    return at;
}

std::size_t previousWordStart(std::string_view s, std::size_t at) {
    at = snap(s, at);
    while (at > 0 && kindAt(s, previous(s, at)) == CharKind::Blank) at = previous(s, at);
    // Blanks are already skipped, so a mark before them is reached in the same move: in "foo, bar"
    // offset 5 goes to 3.
    if (at > 0 && kindAt(s, previous(s, at)) == CharKind::Mark) return previous(s, at);
    while (at > 0 && kindAt(s, previous(s, at)) == CharKind::Word) at = previous(s, at);
    return at;
}

std::pair<std::size_t, std::size_t> wordAround(std::string_view s, std::size_t at) {
    at = snap(s, at);
    if (s.empty()) return {0, 0};
    // No character starts at the end of the text, so the last one is used and a caret there still
    // finds the final word.
    if (at == s.size()) at = previous(s, at);
    const CharKind kind = kindAt(s, at);
    if (kind == CharKind::Mark) return {at, next(s, at)};
    std::size_t first = at, last = next(s, at);
    while (first > 0 && kindAt(s, previous(s, first)) == kind) first = previous(s, first);
    while (last < s.size() && kindAt(s, last) == kind) last = next(s, last);
    return {first, last};
}

}  // namespace engine::utf8
