#pragma once
// Where a minimap marker goes: the radar keeps the player at its centre and places each marker by
// its horizontal direction and distance from the player; markers beyond the radar range are hidden
// or pinned to the rim with less opacity. Pure arithmetic, so the rules are testable on their own.

#include "engine/core/Math.h"

namespace forgeon::play {

struct RadarSettings {
    float radarDistance = 10;     // radar range in scene metres, before `scale`
    bool hideOutOfRadius = true;  // hide markers beyond the radar range
    bool useOpacity = true;       // fade markers between the radar range and the maximum range
    float maxRadarDistance = 10;  // farthest distance still shown on the rim, before `scale`
    float scale = 1;
    float minimalOpacity = 0.3f;
};

struct RadarPlacement {
    bool visible = false;
    engine::Vec2 localPosition;  // in the inner map's interface units; +y is north (+z in the scene)
    float opacity = 1;
};

// Horizontal distance: height is ignored.
float distanceToPlayer(engine::Vec3 player, engine::Vec3 position);

RadarPlacement placeOnRadar(const RadarSettings& radar, engine::Vec3 player, engine::Vec3 marker,
                            float innerMapRadius, float markerSize);

}  // namespace forgeon::play
