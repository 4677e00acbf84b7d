#pragma once
// The small parts of the minimap below its controller: the circular map area, the heading arrow
// and the parent of the marker images. Each finds its rectangle when first asked.

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace forgeon::play {

class InnerMap : public engine::Component {
public:
    engine::RectTransform* _innerMapRect = nullptr;
    engine::RectTransform* rect();
    // Half the shorter side of the (centred) map rectangle: the smaller of |x| and |y| of its
    // first local corner.
    float getMapRadius();
};

class MapArrow : public engine::Component {
public:
    engine::RectTransform* _arrowRect = nullptr;
    engine::RectTransform* rect();
    // Degrees about the screen axis, counter-clockwise.
    void rotate(float degrees);
};

class MarkerGroup : public engine::Component {
public:
    engine::RectTransform* _rectTransform = nullptr;
    engine::RectTransform* rect();
};

}  // namespace forgeon::play
