#pragma once
// A line or block of text.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Label : public Graphic {
public:
    Label() { color = Color::black(); }
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    int fontSize = 14;
    TextAlign alignment = TextAlign::MiddleLeft;
    bool wrap = true;
    bool bold = false;
    // A one-line text too wide for its box is drawn shortened with "…" instead of running over
    // its neighbours (the text itself stays whole).
    bool ellipsis = false;

private:
    std::string text_;
};

}  // namespace engine
