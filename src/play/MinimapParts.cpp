/*
 * Supplies the minimap's radius, arrow turn and part rectangles; each lookup is cached once it
 * succeeds and tried again while it has not.
 */
#include "play/MinimapParts.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace forgeon::play {

engine::RectTransform* InnerMap::rect() {
    if (!_innerMapRect) _innerMapRect = gameObject().getComponent<engine::RectTransform>();
    return _innerMapRect;
}

float InnerMap::getMapRadius() {
    engine::RectTransform* r = rect();
    if (!r) return 0;
    engine::Vec2 size = r->size();
    // A 200 by 160 rectangle with its pivot at 0.5, 0.5 has its corner at -100, -80, giving a
    // radius of 80.
    float cornerX = -r->pivot.x * size.x, cornerY = -r->pivot.y * size.y;
    return std::min(std::fabs(cornerX), std::fabs(cornerY));
}

engine::RectTransform* MapArrow::rect() {
    if (!_arrowRect) _arrowRect = gameObject().getComponent<engine::RectTransform>();
    return _arrowRect;
}

void MapArrow::rotate(float degrees) {
    if (engine::RectTransform* r = rect()) r->rotation = degrees;
}

engine::RectTransform* MarkerGroup::rect() {
    if (!_rectTransform) _rectTransform = gameObject().getComponent<engine::RectTransform>();
    return _rectTransform;
}

}  // namespace forgeon::play
