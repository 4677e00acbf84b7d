/*
 * Splits a field's text into byte ranges once, at construction, then answers which line an offset
 * is on, how far along it sits and which offset lies under a point. Distances all go through
 * width(), so breaks, caret and hits agree. breakLines leaves at least one line even for empty
 * text, which xOf and offsetAt rely on when they index lines_.
 */
#include "frontend/FieldTextLayout.h"

#include "engine/ui/Utf8Text.h"

#include <algorithm>

namespace frontend {

namespace utf8 = engine::utf8;

FieldTextLayout::FieldTextLayout(std::string text, float fontSize, float wrapWidth, Measure measure)
    : text_(std::move(text)), size_(fontSize), measure_(std::move(measure)) {
    breakLines(wrapWidth);
}

float FieldTextLayout::width(std::size_t begin, std::size_t end) const {
    if (end <= begin) return 0;
    std::string_view piece = std::string_view(text_).substr(begin, end - begin);
    if (measure_) return measure_(piece, size_);
    // Counts characters, not bytes, so accents don't widen the guess: four characters at size 20
    // give 44.
    return 0.55f * size_ * static_cast<float>(utf8::count(piece));  // no renderer: an even guess
}

// At 5.5 per character and wrapWidth 30, "ab cd ef" becomes [0, 6) and [6, 8).
void FieldTextLayout::breakLines(float wrapWidth) {
    std::size_t begin = 0;
    while (true) {
        const std::size_t hard = text_.find('\n', begin);
        const std::size_t end = hard == std::string::npos ? text_.size() : hard;
        std::size_t lineBegin = begin;
        while (wrapWidth > 0 && lineBegin < end && width(lineBegin, end) > wrapWidth) {
            // Greedy: the line takes the most words (each with the blanks after it) that fit.
            std::size_t fit = lineBegin;
            for (std::size_t at = lineBegin; at < end;) {
                std::size_t wordEnd = at;
                while (wordEnd < end && text_[wordEnd] == ' ') ++wordEnd;
                while (wordEnd < end && text_[wordEnd] != ' ') wordEnd = utf8::next(text_, wordEnd);
                // Measured before the trailing blanks are added, so those may hang past the edge.
                if (width(lineBegin, wordEnd) > wrapWidth) break;
                while (wordEnd < end && text_[wordEnd] == ' ') ++wordEnd;
                fit = at = wordEnd;
            }
            if (fit == lineBegin) {  // one word wider than the line: break it between characters
                // Takes one character whatever its width, so the loop always advances.
                fit = utf8::next(text_, lineBegin);
                while (fit < end && width(lineBegin, utf8::next(text_, fit)) <= wrapWidth) fit = utf8::next(text_, fit);
            }
            lines_.push_back({lineBegin, fit});
            lineBegin = fit;
        }
        // The rest of the paragraph; an empty paragraph is an empty line.
        if (lineBegin < end || lineBegin == begin) lines_.push_back({lineBegin, end});
        if (hard == std::string::npos) break;
        // Skips the line break itself; a text ending in one gets a final empty line.
        begin = hard + 1;
    }
}

std::size_t FieldTextLayout::lineOf(std::size_t offset) const {
    std::size_t line = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].begin <= offset) line = i;
    return line;
}

float FieldTextLayout::xOf(std::size_t offset) const {
    const Line& l = lines_[lineOf(offset)];
    return width(l.begin, std::min(offset, l.end));
}

float FieldTextLayout::lineWidth(std::size_t line) const {
    return line < lines_.size() ? width(lines_[line].begin, lines_[line].end) : 0;
}

std::size_t FieldTextLayout::offsetAt(float x, float y) const {
    const float row = y / std::max(size_, 1.0f);
    // Negative rows are caught before the cast, which is undefined for them.
    const std::size_t line = row <= 0 ? 0 : std::min(lines_.size() - 1, static_cast<std::size_t>(row));
    const Line& l = lines_[line];
    // A soft-broken line's last offset belongs to the next line; stop before it.
    const bool soft = line + 1 < lines_.size() && lines_[line + 1].begin == l.end;
    std::size_t best = l.begin;
    float previous = 0;
    for (std::size_t at = l.begin; at < l.end;) {
        const std::size_t after = utf8::next(text_, at);
        const float w = width(l.begin, after);
        // The midpoint picks the nearer edge: with characters 5.5 wide, x = 2 gives the first
        // offset and x = 3 the second.
        if (x < (previous + w) * 0.5f) return at;
        previous = w;
        best = after;
        at = after;
    }
    if (soft && best == l.end && best > l.begin) return utf8::previous(text_, best);
    return best;
}

}  // namespace frontend
