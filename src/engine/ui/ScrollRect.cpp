/*
 * Turns two stored scroll fractions into an anchored offset for the content rectangle. The setters
 * and scrollBy() change the fractions and then call apply(), which scales them by overflow().
 * lateUpdate() calls apply() as well, so a change in size is followed without a new scroll.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ScrollRect::setVerticalNormalizedPosition(float v) {
    vertical_ = clamp01(v);
    apply();
}

void ScrollRect::setHorizontalNormalizedPosition(float v) {
    horizontal_ = clamp01(v);
    apply();
}

Vec2 ScrollRect::overflow() const {
    RectTransform* c = content.get();
    RectTransform* v = viewport.get();
    if (!v) v = getComponent<RectTransform>();
    if (!c || !v) return {};
    Vec2 cs = c->size(), vs = v->size();
    return {std::max(0.0f, cs.x - vs.x), std::max(0.0f, cs.y - vs.y)};
}

void ScrollRect::scrollBy(Vec2 delta) {
    Vec2 o = overflow();
    // Dividing by the overflow turns pixels into a fraction, and the test avoids dividing by zero.
    // With 200 pixels of overflow, a delta.y of 50 takes vertical_ from 1 to 0.75.
    if (vertical && o.y > 0) vertical_ = clamp01(vertical_ - delta.y / o.y);
    if (horizontal && o.x > 0) horizontal_ = clamp01(horizontal_ + delta.x / o.x);
    apply();
}

void ScrollRect::apply() {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 o = overflow();
    // Content is anchored at the viewport's top-left: scrolling down moves it up.
    if (vertical) c->anchoredPosition.y = (1.0f - vertical_) * o.y;
    if (horizontal) c->anchoredPosition.x = -horizontal_ * o.x;
}

}  // namespace engine
