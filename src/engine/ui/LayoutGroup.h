#pragma once
// Gives the active children of its object rectangles: in a column, in a row, or in a grid.
// Generated list rows get their places this way. Runs every late frame step and on layoutNow().

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0;
    // Resize this object to hold every child (a scroll view's content).
    bool fitContent = false;
    virtual void layoutNow() = 0;
    void lateUpdate() override { layoutNow(); }

protected:
    // Sizes of the children that take part, in order.
    template <class F>
    void forEachChild(F&& fn);
    static Vec2 preferredSize(RectTransform& rt);
};

// Children from top to bottom, stretched to the width (less padding).
class VerticalLayoutGroup : public LayoutGroup {
public:
    void layoutNow() override;
};

// Children from left to right, stretched to the height (less padding).
class HorizontalLayoutGroup : public LayoutGroup {
public:
    void layoutNow() override;
};

// Cells of cellSize from the top-left, row by row; columns = 0 fits as many as the width allows.
class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize{100, 100};
    Vec2 cellSpacing{0, 0};
    int columns = 0;
    void layoutNow() override;
};

}  // namespace engine
