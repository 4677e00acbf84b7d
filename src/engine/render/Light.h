#pragma once
// A light in the scene. Directional lights shine along their object's forward axis.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightKind { Directional, Point, Spot };

class Light : public Component {
public:
    LightKind kind = LightKind::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot lights
    float spotAngle = 30.0f;  // degrees
};

}  // namespace engine
