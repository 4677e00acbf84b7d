#include "frontend/UiFrame.h"

#include <utility>

namespace frontend {

void UiFrame::fill(UiRect r, UiColour c, float rounding) {
    UiPrimitive p;
    p.kind = UiPrimitive::Kind::Fill;
    p.rect = r;
    p.colour = c;
    p.rounding = rounding;
    primitives.push_back(std::move(p));
}

void UiFrame::outline(UiRect r, UiColour c, float thickness, float rounding) {
    UiPrimitive p;
    p.kind = UiPrimitive::Kind::Outline;
    p.rect = r;
    p.colour = c;
    p.thickness = thickness;
    p.rounding = rounding;
    primitives.push_back(std::move(p));
}

void UiFrame::picture(UiRect r, const PictureSource& src, UiColour tint) {
    UiPrimitive p;
    p.kind = UiPrimitive::Kind::Picture;
    p.rect = r;
    p.picture = src;
    p.colour = tint;
    primitives.push_back(std::move(p));
}

void UiFrame::text(UiRect r, std::string t, UiColour c, float size, HAlign h, VAlign v, bool wrap) {
    UiPrimitive p;
    p.kind = UiPrimitive::Kind::Text;
    p.rect = r;
    p.text = std::move(t);
    p.colour = c;
    p.fontSize = size;
    p.hAlign = h;
    p.vAlign = v;
    p.wrap = wrap;
    primitives.push_back(std::move(p));
}

void UiFrame::circle(UiRect r, UiColour c) {
    UiPrimitive p;
    p.kind = UiPrimitive::Kind::Circle;
    p.rect = r;
    p.colour = c;
    primitives.push_back(std::move(p));
}

void UiFrame::check(UiRect r, UiColour c) {
    UiPrimitive p;
    p.kind = UiPrimitive::Kind::Check;
    p.rect = r;
    p.colour = c;
    primitives.push_back(std::move(p));
}

void UiFrame::hueBar(UiRect r) {
    UiPrimitive p;
    p.kind = UiPrimitive::Kind::HueBar;
    p.rect = r;
    primitives.push_back(std::move(p));
}

void UiFrame::saturationValue(UiRect r, UiColour pureHue) {
    UiPrimitive p;
    p.kind = UiPrimitive::Kind::SaturationValue;
    p.rect = r;
    p.colour = pureHue;
    primitives.push_back(std::move(p));
}

void UiFrame::pushClip(UiRect r) {
    UiPrimitive p;
    p.kind = UiPrimitive::Kind::PushClip;
    p.rect = r;
    primitives.push_back(std::move(p));
}

void UiFrame::popClip() {
    UiPrimitive p;
    p.kind = UiPrimitive::Kind::PopClip;
    primitives.push_back(std::move(p));
}

}  // namespace frontend
