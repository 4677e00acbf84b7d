/*
 * Holds a number within a range and reports its changes. The setters, setRange() and a pointer
 * press all end in apply(), which ignores NaN, clamps, rounds if asked, and notifies when the
 * result differs from the stored value.
 */
#include "engine/ui/Slider.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::setRange(float min, float max) {
    // The negated test also throws when either bound is NaN.
    if (!(max >= min)) throw std::invalid_argument("slider: maximum below minimum");
    min_ = min;
    max_ = max;
    setValue(value_);
}

void Slider::setValue(float v) { apply(v, true); }
void Slider::setValueWithoutNotify(float v) { apply(v, false); }

void Slider::apply(float v, bool notify) {
    if (std::isnan(v)) return;
    v = std::clamp(v, min_, max_);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.invoke(v);
}

// An empty range yields 0 rather than a division by zero.
float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::onPointerDown(PointerEvent& e) {
    if (!isUsable() || !e.hasPosition) return;
    auto* rt = getComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->worldRect();
    if (r.width <= 0) return;
    setNormalizedValue(clamp01((e.position.x - r.x) / r.width));
}

}  // namespace engine
