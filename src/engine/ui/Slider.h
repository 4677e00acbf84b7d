#pragma once
// A value between minValue and maxValue (also a progress bar when not interactable).

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
public:
    Event<float> onValueChanged;
    bool wholeNumbers = false;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Throws std::invalid_argument when max < min; the value is clamped into the new range.
    void setRange(float min, float max);
    float value() const { return value_; }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * t); }

    // A press with a place sets the value under the pointer.
    void onPointerDown(PointerEvent& event) override;

private:
    void apply(float value, bool notify);
    float min_ = 0, max_ = 1, value_ = 0;
};

}  // namespace engine
