#pragma once
// Where the spawn markers' labels go on screen and how they look: each group's label floats over
// its first slot, a dark plate with light text (readable on sand, grass, rock and lava alike),
// and fades and shrinks with distance so a hundred positions stay legible; labels of used groups
// stay strong. Labels hidden under a (near) opaque interface panel are left out, and nearer labels
// are drawn over farther ones.
#include "frontend/SceneFrame.h"
#include "frontend/UiFrame.h"

#include <functional>
#include <string_view>
#include <vector>

namespace frontend {

struct MarkerLabelStyle {
    float fadeFrom = 30.0f;  // metres from the camera where free markers' labels start to fade
    float fadeTo = 120.0f;   // where they are gone
    float usedAlpha = 0.9f;  // the least a used group's label shows
};

// Rectangles (reference units) that the interface covers with fills at least this opaque.
inline constexpr float kCoveringAlpha = 0.9f;
std::vector<UiRect> coveredAreas(const UiFrame& ui);

using TextWidth = std::function<float(std::string_view text, float size)>;

// Appends the labels of `scene.markers` to `out`, projected for a picture of width x height pixels.
void layOutMarkerLabels(const SceneFrame& scene, int width, int height, const std::vector<UiRect>& covered,
                        const TextWidth& textWidth, UiFrame& out, const MarkerLabelStyle& style = {});

}  // namespace frontend
