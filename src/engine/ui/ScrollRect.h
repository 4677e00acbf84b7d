#pragma once
// A scroll view: moves its content rectangle inside the viewport. Normalised position 1 = top
// (or left edge for horizontal), 0 = bottom.

#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // empty = this object's own rectangle
    bool vertical = true;
    bool horizontal = false;

    float verticalNormalizedPosition() const { return vertical_; }
    void setVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const { return horizontal_; }
    void setHorizontalNormalizedPosition(float v);
    // Scrolls by a number of reference pixels (positive = towards the end of the content).
    void scrollBy(Vec2 delta);
    // Places the content for the current positions.
    void apply();
    void lateUpdate() override { apply(); }
    bool handlesPointerEvents() const override { return true; }

private:
    Vec2 overflow() const;  // how far the content exceeds the viewport
    float vertical_ = 1;
    float horizontal_ = 0;
};

}  // namespace engine
