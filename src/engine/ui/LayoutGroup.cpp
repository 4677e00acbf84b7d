/*
 * Lays out children by rewriting their anchors, pivot, position and size in child order. Each pass
 * starts over from the padding, and children that do not take part use up neither space nor a gap.
 * Fitting the object to its content comes last, once the full extent is known.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

template <class F>
void LayoutGroup::forEachChild(F&& fn) {
    GameObject& o = gameObject();
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        GameObject& c = o.child(i);
        if (!c.activeSelf() || c.isDestroyed()) continue;
        auto* rt = c.getComponent<RectTransform>();
        if (!rt) continue;
        if (auto* le = c.getComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        fn(*rt);
    }
}

// Starts from the size delta, where the column and row layouts store the result along their own
// direction, so repeated passes agree. The minimum is applied last and wins: a preferred height of
// 20 with a minimum of 40 gives 40.
Vec2 LayoutGroup::preferredSize(RectTransform& rt) {
    Vec2 s = rt.sizeDelta;
    if (auto* le = rt.getComponent<LayoutElement>(); le && le->enabled()) {
        if (le->preferredWidth >= 0) s.x = le->preferredWidth;
        if (le->preferredHeight >= 0) s.y = le->preferredHeight;
        if (le->minWidth >= 0) s.x = std::max(s.x, le->minWidth);
        if (le->minHeight >= 0) s.y = std::max(s.y, le->minHeight);
    }
    return s;
}

void VerticalLayoutGroup::layoutNow() {
    float y = padding.top;
    bool first = true;
    forEachChild([&](RectTransform& rt) {
        if (!first) y += spacing;
        first = false;
        float h = preferredSize(rt).y;
        // Padding of 10 left and 30 right in a parent 200 wide gives an offset of -10 and a size
        // delta of -40, so the child spans 10 to 170.
        rt.set({0, 1}, {1, 1}, {0.5f, 1}, {(padding.left - padding.right) * 0.5f, -y}, {-(padding.left + padding.right), h});
        y += h;
    });
    if (fitContent)
        if (auto* self = getComponent<RectTransform>()) self->sizeDelta.y = y + padding.bottom;
}

void HorizontalLayoutGroup::layoutNow() {
    float x = padding.left;
    bool first = true;
    forEachChild([&](RectTransform& rt) {
        if (!first) x += spacing;
        first = false;
        float w = preferredSize(rt).x;
        rt.set({0, 0}, {0, 1}, {0, 0.5f}, {x, (padding.bottom - padding.top) * 0.5f}, {w, -(padding.top + padding.bottom)});
        x += w;
    });
    if (fitContent)
        if (auto* self = getComponent<RectTransform>()) self->sizeDelta.x = x + padding.right;
}

void GridLayoutGroup::layoutNow() {
    auto* self = getComponent<RectTransform>();
    int cols = columns;
    if (cols <= 0) {
        float width = self ? self->size().x - padding.left - padding.right : cellSize.x;
        // n cells need only n - 1 gaps, so one gap is added to the width: 320 with cells of 100
        // and gaps of 10 gives 330 / 110 = 3 columns, not 2.
        cols = std::max(1, static_cast<int>(std::floor((width + cellSpacing.x) / (cellSize.x + cellSpacing.x))));
    }
    int index = 0;
    forEachChild([&](RectTransform& rt) {
        int row = index / cols, col = index % cols;
        float x = padding.left + col * (cellSize.x + cellSpacing.x);
        float y = padding.top + row * (cellSize.y + cellSpacing.y);
        rt.set({0, 1}, {0, 1}, {0, 1}, {x, -y}, cellSize);
        ++index;
    });
    if (fitContent && self) {
        // Rounds up: 7 children in 3 columns take 9 / 3 = 3 rows.
        int rows = (index + cols - 1) / cols;
        self->sizeDelta.y = padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * cellSpacing.y;
    }
}

}  // namespace engine
