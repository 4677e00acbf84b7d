/*
 * Walks the frame's primitives once in drawing order, carrying a stack of clip rectangles and a
 * list of the texts still visible. Each text is measured by the renderer, tested against its own
 * rectangle, cut to the current clip and compared with the visible texts before it, so a clashing
 * pair is reported once, under the later text's name. The renderer's fonts have to be ready
 * beforehand, or the measured sizes mean nothing.
 */
#include "frontend/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "frontend/UiFrame.h"
#include "frontend/UiRenderer.h"

namespace frontend {

namespace {

// Rounding of glyph advances: less than this is no fault.
constexpr float kSlack = 1.0f;

struct Shown {
    const UiPrimitive* text;
    UiRect ink;
};

UiRect intersection(const UiRect& a, const UiRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Rectangles that do not meet give a negative width or height here, so they fail the test without
// a special case.
bool overlaps(const UiRect& a, const UiRect& b) {
    UiRect i = intersection(a, b);
    return i.width() > kSlack && i.height() > kSlack;
}

std::string quoted(const UiPrimitive& p) {
    std::string t = p.text.size() > 60 ? p.text.substr(0, 57) + "..." : p.text;
    std::replace(t.begin(), t.end(), '\n', ' ');
    return (p.source.empty() ? std::string("a text") : p.source) + " \"" + t + "\"";
}

std::string size(float w, float h) { return std::to_string(std::lround(w)) + "x" + std::to_string(std::lround(h)); }

}  // namespace

std::vector<std::string> findLayoutProblems(const UiFrame& frame, UiRenderer& renderer) {
    std::vector<std::string> problems;
    std::vector<Shown> shown;
    std::vector<UiRect> clips;
    for (const UiPrimitive& p : frame.primitives) {
        switch (p.kind) {
        case UiPrimitive::Kind::PushClip:
            // Stored already cut by the enclosing clip, so the top of the stack alone is the
            // visible area: 0..100 followed by 50..200 leaves 50..100.
            clips.push_back(clips.empty() ? p.rect : intersection(clips.back(), p.rect));
            continue;
        case UiPrimitive::Kind::PopClip:
            if (!clips.empty()) clips.pop_back();
            continue;
        // The text's fit was tested when it was reached; dropping it here only ends its overlap
        // tests.
        case UiPrimitive::Kind::Fill:
            // An opaque fill hides what was drawn below it.
            if (p.colour.a >= 0.95f && !p.rotated)
                std::erase_if(shown, [&](const Shown& s) { return overlaps(s.ink, p.rect); });
            continue;
        case UiPrimitive::Kind::Text: break;
        default: continue;
        }
        if (p.text.empty() || p.colour.a < 0.05f) continue;
        // A field's own text scrolls inside it and carries no source; nor is it a caption.
        if (p.source.empty()) continue;
        const UiRenderer::TextInk ink = renderer.measure(p);
        if (ink.widest > p.rect.width() + kSlack || ink.box.height() > p.rect.height() + kSlack)
            problems.push_back(quoted(p) + " is cut at its edge: " + size(ink.widest, ink.box.height()) + " in " +
                               size(p.rect.width(), p.rect.height()));
        UiRect visible = clips.empty() ? ink.box : intersection(ink.box, clips.back());
        // A text clipped away entirely can still be reported as cut, but it cannot overlap
        // anything.
        if (visible.width() <= 0 || visible.height() <= 0) continue;
        for (const Shown& s : shown)
            if (overlaps(s.ink, visible)) problems.push_back(quoted(p) + " overlaps " + quoted(*s.text));
        shown.push_back({&p, visible});
    }
    return problems;
}

}  // namespace frontend
