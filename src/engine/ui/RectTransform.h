#pragma once
// The rectangle of an interface element inside its parent's rectangle, in the 1280x720 reference
// space of a canvas (lower-left origin, y up). Anchors are fractions of the parent's rectangle;
// the anchored position is the pivot's offset from the anchor point; with anchors apart, size adds
// to the anchored span (as a size delta does).

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform : public Component {
public:
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 30.0f};
    Vec2 pivot{0.5f, 0.5f};
    float rotation = 0;  // degrees, counter-clockwise about the pivot

    // Anchors, position and size in one go.
    void set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);
    // Stretch over the parent with a margin on every side.
    void fillParent(float margin = 0);

    // The unrotated rectangle in reference space.
    Rect worldRect() const;
    // Its size.
    Vec2 size() const;
    // Corners in reference space with every rotation applied: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec2, 4> worldCorners() const;
    bool containsPoint(Vec2 referencePoint) const;

    // The rectangle this one is laid out in: the parent's, or the whole reference screen.
    Rect parentRect() const;

private:
    Vec2 pivotPoint() const;
};

}  // namespace engine
