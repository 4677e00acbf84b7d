/*
 * Derives rectangles on demand by recursing up the chain of parents to the reference screen.
 * Nothing is cached, so a changed field shows in the next query, and each query costs a walk up
 * the hierarchy. Layout ignores rotation; it is added only to the corners, which the point test
 * uses.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
Vec2 rotateAbout(Vec2 p, Vec2 centre, float degrees) {
    if (degrees == 0) return p;
    float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    Vec2 d = p - centre;
    return {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
}

// A canvas counts as a root when its direct parent has no RectTransform, even if a higher ancestor
// has one. For other objects, ancestors without a RectTransform are skipped.
const RectTransform* parentRectTransform(const GameObject& o) {
    if (o.getComponent<Canvas>() && (!o.parent() || !o.parent()->getComponent<RectTransform>())) return nullptr;
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (auto* rt = p->getComponent<RectTransform>()) return rt;
    return nullptr;
}
}  // namespace

void RectTransform::set(Vec2 aMin, Vec2 aMax, Vec2 piv, Vec2 pos, Vec2 size) {
    anchorMin = aMin;
    anchorMax = aMax;
    pivot = piv;
    anchoredPosition = pos;
    sizeDelta = size;
}

void RectTransform::fillParent(float margin) {
    set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * margin, -2 * margin});
}

Rect RectTransform::parentRect() const {
    if (const RectTransform* p = parentRectTransform(gameObject())) return p->worldRect();
    return {0, 0, kReferenceWidth, kReferenceHeight};
}

Rect RectTransform::worldRect() const {
    const GameObject& o = gameObject();
    // A root canvas covers the whole reference screen whatever its own fields say.
    if (o.getComponent<Canvas>() && !parentRectTransform(o)) return {0, 0, kReferenceWidth, kReferenceHeight};
    Rect p = parentRect();
    Vec2 lo{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    Vec2 hi{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    Vec2 sz{hi.x - lo.x + sizeDelta.x, hi.y - lo.y + sizeDelta.y};
    // The pivot is placed first and the rectangle built around it. A 100x30 element anchored at
    // the centre of the reference screen with pivot (0, 1) and no offset has its pivot at (640,
    // 360), so its lower-left corner is (640, 330).
    Vec2 pivotAt{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x, lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
    return {pivotAt.x - sz.x * pivot.x, pivotAt.y - sz.y * pivot.y, sz.x, sz.y};
}

Vec2 RectTransform::size() const {
    Rect r = worldRect();
    return {r.width, r.height};
}

Vec2 RectTransform::pivotPoint() const {
    Rect r = worldRect();
    return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
}

std::array<Vec2, 4> RectTransform::worldCorners() const {
    Rect r = worldRect();
    std::array<Vec2, 4> c = {Vec2{r.x, r.y}, Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y + r.height},
                             Vec2{r.x + r.width, r.y}};
    // Goes from the element outwards. Each centre comes from an unrotated rectangle, which is
    // right only because the rotations of outer parents have not been applied yet.
    for (const RectTransform* t = this; t; t = parentRectTransform(t->gameObject())) {
        if (t->rotation == 0) continue;
        Vec2 centre = t->pivotPoint();
        for (auto& p : c) p = rotateAbout(p, centre, t->rotation);
    }
    return c;
}

bool RectTransform::containsPoint(Vec2 q) const {
    auto c = worldCorners();
    // Inside a convex quad: same side of every edge.
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = c[i], b = c[(i + 1) % 4];
        // The sign tells the side of the edge. Values within the tolerance count for neither side,
        // so a point on the border is inside.
        float cross = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        if (cross > 1e-4f) pos = true;
        if (cross < -1e-4f) neg = true;
    }
    return !(pos && neg);
}

}  // namespace engine
