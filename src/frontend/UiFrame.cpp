/*
 * Records the interface as a flat list in call order, which is also paint order: later primitives
 * cover earlier ones, and a clip affects what is added between its push and its pop. Every method
 * goes through add, then sets the fields its kind needs and leaves the others at their defaults.
 */
#include "frontend/UiFrame.h"

#include <utility>

namespace frontend {

// The reference points into the vector and dies when a later add makes it grow, so callers finish
// with it at once.
UiPrimitive& UiFrame::add(UiPrimitive::Kind kind, UiRect r, UiColour c) {
    UiPrimitive& p = primitives.emplace_back();
    p.kind = kind;
    p.rect = r;
    p.colour = c;
    return p;
}

void UiFrame::fill(UiRect r, UiColour c, float rounding) { add(UiPrimitive::Kind::Fill, r, c).rounding = rounding; }

void UiFrame::outline(UiRect r, UiColour c, float thickness, float rounding) {
    UiPrimitive& p = add(UiPrimitive::Kind::Outline, r, c);
    p.thickness = thickness;
    p.rounding = rounding;
}

void UiFrame::picture(UiRect r, const PictureSource& src, UiColour tint) {
    add(UiPrimitive::Kind::Picture, r, tint).picture = src;
}

void UiFrame::text(UiRect r, std::string t, UiColour c, float size, HAlign h, VAlign v, bool wrap) {
    UiPrimitive& p = add(UiPrimitive::Kind::Text, r, c);
    p.text = std::move(t);
    p.fontSize = size;
    p.hAlign = h;
    p.vAlign = v;
    p.wrap = wrap;
}

void UiFrame::circle(UiRect r, UiColour c) { add(UiPrimitive::Kind::Circle, r, c); }

void UiFrame::check(UiRect r, UiColour c) { add(UiPrimitive::Kind::Check, r, c); }

void UiFrame::hueBar(UiRect r) { add(UiPrimitive::Kind::HueBar, r); }

void UiFrame::saturationValue(UiRect r, UiColour pureHue) { add(UiPrimitive::Kind::SaturationValue, r, pureHue); }

void UiFrame::pushClip(UiRect r) { add(UiPrimitive::Kind::PushClip, r); }

void UiFrame::popClip() { add(UiPrimitive::Kind::PopClip, {}); }

}  // namespace frontend
