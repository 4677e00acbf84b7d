/*
 * Checks the pure calculation that turns a player position and a target position into a marker's
 * visibility, place on the map and opacity. A table covers distances north of the player under
 * different settings, and a second test covers direction, scale and a target straight above the
 * player. No game world is needed, since everything is passed in as arguments.
 */
#include "play/RadarPlacement.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using forgeon::play::placeOnRadar;
using forgeon::play::RadarSettings;

constexpr float kRadius = 50;  // inner map radius
constexpr float kMarker = 6;   // marker size: the rim is at 50 - 3 = 47

struct RadarCase {
    const char* what;
    bool hideOutOfRadius;
    bool useOpacity;
    float maxRange;
    float distanceNorth;
    bool visible;
    float y;
    float opacity;
};

TEST(RadarPlacement, DistancesAndRangesDecidePlaceAndOpacity) {
    // Beyond the 10 m range a marker either hides or sticks to the rim at 47, fading towards the
    // maximum: at 15 of 20 m the opacity is (20 - 15) / (20 - 10) = 0.5, and at 19.5 m the
    // computed 0.05 is raised to the floor of 0.3.
    const RadarCase cases[] = {
        {"inside, defaults", true, true, 10, 5, true, 23.5f, 1},
        {"beyond, defaults", true, true, 10, 12, false, 0, 1},
        {"rim, fading", false, true, 20, 15, true, 47, 0.5f},
        {"rim, floor opacity", false, true, 20, 19.5f, true, 47, 0.3f},
        {"beyond max", false, true, 20, 25, false, 0, 1},
        {"rim, no fading", false, false, 20, 15, true, 47, 1},
        {"at the range", true, true, 10, 10, true, 47, 1},
    };
    for (const RadarCase& c : cases) {
        RadarSettings radar;
        radar.hideOutOfRadius = c.hideOutOfRadius;
        radar.useOpacity = c.useOpacity;
        radar.maxRadarDistance = c.maxRange;
        // The target is 7 units higher than the player, so each row also shows that height does
        // not add to the distance.
        auto p = placeOnRadar(radar, {3, 0, 4}, {3, 7, 4 + c.distanceNorth}, kRadius, kMarker);
        EXPECT_EQ(p.visible, c.visible) << c.what;
        // A hidden marker has no meaningful place or opacity, so the last two values of those rows
        // are only fillers.
        if (!c.visible) continue;
        EXPECT_NEAR(p.localPosition.x, 0, 1e-4f) << c.what;
        EXPECT_NEAR(p.localPosition.y, c.y, 1e-4f) << c.what;
        EXPECT_NEAR(p.opacity, c.opacity, 1e-4f) << c.what;
    }
}

TEST(RadarPlacement, DirectionIsHorizontalAndScaleWidensTheRange) {
    RadarSettings radar;
    radar.scale = 2;  // range 20
    auto east = placeOnRadar(radar, {0, 0, 0}, {10, -30, 0}, kRadius, kMarker);
    ASSERT_TRUE(east.visible);
    EXPECT_NEAR(east.localPosition.x, 23.5f, 1e-4f);
    EXPECT_NEAR(east.localPosition.y, 0, 1e-4f);
    auto same = placeOnRadar(radar, {1, 0, 1}, {1, 5, 1}, kRadius, kMarker);
    ASSERT_TRUE(same.visible);
    // The horizontal distance is zero here, so there is no direction to normalise; the result must
    // be exactly the centre and not NaN.
    EXPECT_EQ(same.localPosition, (engine::Vec2{0, 0}));
}

}  // namespace
