/*
 * Turns spawn markers into label plates in the interface's reference units. A first pass projects
 * each group's label, fades and sizes it by distance and drops those that are out of view, too
 * faint or under a panel; the rest are sorted far to near and appended to the output frame. The
 * covered rectangles come from the caller, usually by way of the fill scan here, which must see
 * the interface before the labels are added to it.
 */
#include "frontend/MarkerLabelLayout.h"

#include "frontend/SceneRenderer.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

// Panels smaller than this (reference units, each side) are not worth testing labels against.
constexpr float kLeastCover = 48.0f;

bool inside(const UiRect& box, const UiRect& area) {
    return box.x0 >= area.x0 && box.y0 >= area.y0 && box.x1 <= area.x1 && box.y1 <= area.y1;
}

UiRect intersect(const UiRect& a, const UiRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Lives only during one layout call; `marker` points into the scene's marker list, which must not
// change meanwhile.
struct Placed {
    float distance;
    UiRect box;
    const SpawnMarker* marker;
    float alpha;
    float size;
};

}  // namespace

std::vector<UiRect> coveredAreas(const UiFrame& ui) {
    std::vector<UiRect> out;
    // The whole reference area is the bottom clip and is never popped, so back() is valid even
    // when pops outnumber pushes.
    std::vector<UiRect> clips{{0, 0, kReferenceWidth, kReferenceHeight}};
    for (const UiPrimitive& p : ui.primitives) {
        switch (p.kind) {
        case UiPrimitive::Kind::PushClip: clips.push_back(intersect(clips.back(), p.rect)); break;
        case UiPrimitive::Kind::PopClip:
            if (clips.size() > 1) clips.pop_back();
            break;
        case UiPrimitive::Kind::Fill: {
            if (p.rotated || p.colour.a < kCoveringAlpha) break;
            // Rounded corners leave the corners open: only the part inside them covers.
            const float r = p.rounding;
            // A fill 100 wide with rounding 10 counts as 80 wide and is kept; one 60 wide shrinks
            // to 40 and falls below kLeastCover.
            UiRect area = intersect({p.rect.x0 + r, p.rect.y0 + r, p.rect.x1 - r, p.rect.y1 - r}, clips.back());
            if (area.width() >= kLeastCover && area.height() >= kLeastCover) out.push_back(area);
            break;
        }
        default: break;
        }
    }
    return out;
}

void layOutMarkerLabels(const SceneFrame& scene, int width, int height, const std::vector<UiRect>& covered,
                        const TextWidth& textWidth, UiFrame& out, const MarkerLabelStyle& style) {
    if (scene.markers.empty() || width <= 0 || height <= 0) return;
    const Mat4 viewProj = projectionMatrixFor(scene.camera, width, height) * viewMatrixFor(scene.camera);
    const UiViewport viewport = UiViewport::fit(static_cast<float>(width), static_cast<float>(height));
    std::vector<Placed> placed;
    for (const SpawnMarker& m : scene.markers) {
        // One label per group, over its first slot.
        if (m.label.empty() || m.slot != 0) continue;
        const V3 top = m.position + V3{0, 3.0f, 0};
        // Points behind the camera would project mirrored; skip them.
        if (dot(top - scene.camera.position, scene.camera.forward) <= scene.camera.nearClip) continue;
        const V3 ndc = viewProj.transformPoint(top);
        // The margin beyond 1 keeps labels whose anchor is just off screen but whose plate may
        // still reach into it.
        if (ndc.x < -1.2f || ndc.x > 1.2f || ndc.y < -1.2f || ndc.y > 1.2f || ndc.z > 1.0f) continue;
        const float distance = length(top - scene.camera.position);
        // With the default style a label 75 metres away gets t = (75 - 30) / 90 = 0.5. fadeTo must
        // be greater than fadeFrom, since their difference is the divisor.
        const float t = std::clamp((distance - style.fadeFrom) / (style.fadeTo - style.fadeFrom), 0.0f, 1.0f);
        // At t = 0.5 a free label has alpha 0.5, while a used one keeps 0.9. Free labels are
        // dropped below 0.08, which the default style reaches at about 113 metres.
        const float alpha = m.used ? std::max(style.usedAlpha, 1.0f - t) : 1.0f - t;
        if (alpha < 0.08f) continue;
        // At t = 0.5 the factor is 0.9, so a free label is 14.4 units high; the lower clamp stops
        // used labels at 13.3.
        const float size = (m.used ? 19.0f : 16.0f) * std::clamp(1.15f - 0.5f * t, 0.7f, 1.15f);
        // The picture fills the target; the labels are laid out in the centred reference layout.
        const float x = viewport.toReferenceX((ndc.x * 0.5f + 0.5f) * static_cast<float>(width));
        const float y = viewport.toReferenceY((0.5f - ndc.y * 0.5f) * static_cast<float>(height));
        const float halfW = textWidth(m.label, size) * 0.5f + size * 0.45f, halfH = size * 0.72f;
        // The anchor is the middle of the plate's bottom edge, so the label stands above the
        // projected point.
        const UiRect box{x - halfW, y - halfH * 2, x + halfW, y};
        // Only a plate wholly inside one rectangle is dropped; one that sticks out, or is covered
        // by two together, is still drawn.
        if (std::any_of(covered.begin(), covered.end(), [&](const UiRect& c) { return inside(box, c); })) continue;
        placed.push_back({distance, box, &m, alpha, size});
    }
    // Far ones first, so nearer labels are drawn over them.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.distance > b.distance; });
    for (const Placed& p : placed) {
        const bool used = p.marker->used;
        out.fill(p.box, {0.04f, 0.05f, 0.08f, 0.86f * p.alpha}, 5);
        const UiColour edge = used ? UiColour{0.35f, 0.95f, 0.45f, p.alpha} : UiColour{0.75f, 0.78f, 0.85f, 0.55f * p.alpha};
        out.outline(p.box, edge, used ? 2.0f : 1.0f, 5);
        const UiColour ink = used ? UiColour{1, 1, 1, p.alpha} : UiColour{0.88f, 0.90f, 0.94f, p.alpha};
        out.text(p.box, p.marker->label, ink, p.size, HAlign::Centre, VAlign::Middle, false);
    }
}

}  // namespace frontend
