#pragma once
// Where the 1280x720 reference layout sits on a screen of any size: one scale for both directions
// (a round icon stays round), centred, with bars where the screen's shape differs from 16:9. The
// interface is drawn there and pointer places map back through it; the 3D picture fills the whole
// screen, so a reference point stands for the screen point under it. Being centred, the mapping
// reads the same with y counted up or down.
//
//     ReferenceScreen s = ReferenceScreen::fit(1600, 600);   // scale 0.833, 266.7 px bars left and right
//     Vec2 ref = s.toReference({300, 50});                    // (40, 60)

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct ReferenceScreen {
    float scale = 1, offsetX = 0, offsetY = 0;  // offsets in screen pixels

    static ReferenceScreen fit(float width, float height) {
        ReferenceScreen s;
        if (width <= 0 || height <= 0) return s;
        s.scale = std::min(width / RectTransform::kReferenceWidth, height / RectTransform::kReferenceHeight);
        s.offsetX = (width - RectTransform::kReferenceWidth * s.scale) * 0.5f;
        s.offsetY = (height - RectTransform::kReferenceHeight * s.scale) * 0.5f;
        return s;
    }
    Vec2 toReference(Vec2 screen) const { return {(screen.x - offsetX) / scale, (screen.y - offsetY) / scale}; }
    Vec2 toScreen(Vec2 reference) const { return {reference.x * scale + offsetX, reference.y * scale + offsetY}; }
};

}  // namespace engine
