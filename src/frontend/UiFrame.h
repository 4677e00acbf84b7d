#pragma once
// The interface of one frame as drawing primitives in reference units
// (1280 x 720, origin top left, y down). Built from the engine's control tree;
// the painter only scales and draws it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ReferenceScreen.h"

namespace frontend {

inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;

// Where the reference layout sits in a target of any size (engine::ReferenceScreen in the
// drawing's terms: target pixels with the origin top left).
struct UiViewport {
    float scale = 1, offsetX = 0, offsetY = 0;
    static UiViewport fit(float width, float height) {
        const engine::ReferenceScreen s = engine::ReferenceScreen::fit(width, height);
        return {s.scale, s.offsetX, s.offsetY};
    }
    // Target pixels (origin top left) to reference units and back.
    float toReferenceX(float x) const { return (x - offsetX) / scale; }
    float toReferenceY(float y) const { return (y - offsetY) / scale; }
    float toTargetX(float x) const { return x * scale + offsetX; }
    float toTargetY(float y) const { return y * scale + offsetY; }
};

struct UiColour {
    float r = 1, g = 1, b = 1, a = 1;
};

struct UiRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    bool contains(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// A picture to show; `key` identifies it in the texture cache, `version` changes when its pixels do.
struct PictureSource {
    const void* key = nullptr;
    std::weak_ptr<const void> life;  // expires with the picture, freeing its texture
    std::uint64_t version = 0;
    int width = 0, height = 0;
    const std::uint8_t* rgba = nullptr;  // width * height * 4 bytes, rows from the top
};

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

struct UiPrimitive {
    enum class Kind { Fill, Outline, Picture, Text, Circle, Check, PushClip, PopClip, HueBar, SaturationValue };
    Kind kind = Kind::Fill;
    UiRect rect;
    // Texture coordinates of the rectangle's top-left and bottom-right corners.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // Corners (top-left, top-right, bottom-right, bottom-left; x, y pairs) of a turned rectangle.
    bool rotated = false;
    float corners[8] = {};
    UiColour colour;
    float rounding = 0;
    float thickness = 1;
    PictureSource picture;
    std::string text;
    float fontSize = 14;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;
    bool bold = false;
    std::string source;  // texts: the object that shows it ("ButtonLogin/TextButtonLogin"), for reports
};

struct UiFrame {
    std::vector<UiPrimitive> primitives;

    void fill(UiRect r, UiColour c, float rounding = 0);
    void outline(UiRect r, UiColour c, float thickness = 1, float rounding = 0);
    void picture(UiRect r, const PictureSource& p, UiColour tint);
    void text(UiRect r, std::string t, UiColour c, float size, HAlign h, VAlign v, bool wrap = true);
    void circle(UiRect r, UiColour c);
    void check(UiRect r, UiColour c);
    // A hue strip (top red through the spectrum), and a saturation/value square of one hue.
    void hueBar(UiRect r);
    void saturationValue(UiRect r, UiColour pureHue);
    void pushClip(UiRect r);
    void popClip();

private:
    // Appends a primitive of `kind` over `r` in `c`; callers fill in the rest.
    UiPrimitive& add(UiPrimitive::Kind kind, UiRect r, UiColour c = {});
};

}  // namespace frontend
