#pragma once
// The lines of a text field as they are drawn: one line for a one-line field, or broken at the
// field's width (at blanks, else between characters) and at line breaks for a multi-line one.
// The drawing, the caret, pointer hits and Up/Down all use this one layout, so the caret sits
// exactly where the text is drawn. Offsets are byte offsets into the laid-out text.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

class FieldTextLayout {
public:
    // Width of a text at a font size, in reference units.
    using Measure = std::function<float(std::string_view text, float fontSize)>;
    struct Line {
        std::size_t begin = 0, end = 0;  // [begin, end); a line break after `end` is on no line
    };

    // wrapWidth 0 keeps every line whole (a one-line field, or a multi-line one that scrolls sideways).
    FieldTextLayout(std::string text, float fontSize, float wrapWidth, Measure measure);

    const std::string& text() const { return text_; }
    const std::vector<Line>& lines() const { return lines_; }
    float lineHeight() const { return size_; }
    float height() const { return size_ * static_cast<float>(lines_.size()); }
    // The line an offset is on (the start of the next line for a soft break).
    std::size_t lineOf(std::size_t offset) const;
    // Distance from its line's start to the offset.
    float xOf(std::size_t offset) const;
    float lineWidth(std::size_t line) const;
    // The offset nearest a point (x from the lines' left edge, y from the first line's top).
    std::size_t offsetAt(float x, float y) const;

private:
    float width(std::size_t begin, std::size_t end) const;
    void breakLines(float wrapWidth);

    std::string text_;
    float size_;
    Measure measure_;
    std::vector<Line> lines_;
};

}  // namespace frontend
