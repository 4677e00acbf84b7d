/*
 * Turns a marker's horizontal offset from the player into a position inside a round map, plus an
 * opacity once the marker is past the range.
 */
#include "play/RadarPlacement.h"

#include <algorithm>

namespace forgeon::play {

float distanceToPlayer(engine::Vec3 player, engine::Vec3 position) {
    return engine::Vec2(position.x - player.x, position.z - player.z).length();
}

RadarPlacement placeOnRadar(const RadarSettings& radar, engine::Vec3 player, engine::Vec3 marker,
                            float innerMapRadius, float markerSize) {
    RadarPlacement out;
    const float range = radar.radarDistance * radar.scale;
    const float maxRange = radar.maxRadarDistance * radar.scale;
    const float d = distanceToPlayer(player, marker);
    float drawn = d;
    if (d > range) {
        if (radar.hideOutOfRadius || d > maxRange) return out;
        // With range 10, maximum 20 and d 15, the marker is drawn at 10 and its opacity is 1 -
        // 5/10 = 0.5.
        drawn = range;
        // maxRange > range here, since range < d <= maxRange.
        if (radar.useOpacity) out.opacity = std::max(1.0f - (d - range) / (maxRange - range), radar.minimalOpacity);
    }
    out.visible = true;
    engine::Vec2 direction(marker.x - player.x, marker.z - player.z);
    const float length = direction.length();
    direction = length > 1e-6f ? direction / length : engine::Vec2{};
    const float reach = range > 0 ? drawn / range : 0;
    // Half the marker's size is taken off so it stays inside the rim: radius 100, size 20 and
    // reach 0.5 give 45.
    out.localPosition = direction * (reach * (innerMapRadius - markerSize / 2));
    return out;
}

}  // namespace forgeon::play
