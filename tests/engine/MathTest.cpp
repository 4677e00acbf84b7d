/*
 * Checks the sign, range and rounding conventions of the engine's rotations, rectangles and angle
 * blending. Rotations are compared by what they do to vectors, since different angles or
 * quaternions can describe the same turn.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Math, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 0, 0}, {0, 0, 45}, {10, 200, 30}, {350, 10, 5}};
    for (Vec3 e : cases) {
        Vec3 back = Quat::euler(e).eulerAngles();
        // The angles read back may differ from those put in, so both sets are turned into
        // rotations again.
        Quat a = Quat::euler(e), b = Quat::euler(back);
        // Same rotation (q and -q are the same): compare what they do to two axes.
        for (Vec3 v : {Vec3::forward(), Vec3::up()}) {
            Vec3 ra = a * v, rb = b * v;
            EXPECT_NEAR(ra.x, rb.x, 1e-4) << e.x << "," << e.y << "," << e.z;
            EXPECT_NEAR(ra.y, rb.y, 1e-4);
            EXPECT_NEAR(ra.z, rb.z, 1e-4);
        }
    }
}

TEST(Math, YawTurnsForwardToTheRight) {
    Vec3 f = Quat::euler(0, 90, 0) * Vec3::forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
    Vec3 up = Quat::euler(-90, 0, 0) * Vec3::forward();
    EXPECT_NEAR(up.y, 1, 1e-5) << "a negative pitch looks up";
}

TEST(Math, RectContainsEdges) {
    Rect r{10, 20, 100, 50};
    EXPECT_TRUE(r.contains({10, 20}));
    // The far edges belong to the rectangle: 10 + 100 = 110 and 20 + 50 = 70.
    EXPECT_TRUE(r.contains({110, 70}));
    EXPECT_FALSE(r.contains({111, 70}));
    EXPECT_EQ(r.center(), (Vec2{60, 45}));
}

}  // namespace

TEST(MathAngles, LerpAngleTakesTheShortWayRound) {
    struct Case { float a, b, t, want; };
    // The result is not wrapped: 350 to 10 is a step of +20, so halfway is 360, and -170 to 170 is
    // -20, giving -190. A t of 2 is clamped to 1.
    const Case cases[] = {{350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 90, 0.5f, 45}, {0, 90, 2, 90}, {-170, 170, 1, -190}};
    for (const Case& c : cases) EXPECT_NEAR(engine::lerpAngle(c.a, c.b, c.t), c.want, 1e-3f) << c.a << " -> " << c.b;
}

TEST(MathAngles, LookRotationPointsForwardAlongTheDirection) {
    const engine::Vec3 directions[] = {{0, 0, 1}, {1, 0, 0}, {-3, 2, -4}, {0.2f, -5, 1}};
    for (engine::Vec3 d : directions) {
        engine::Vec3 f = engine::Quat::lookRotation(d) * engine::Vec3::forward();
        // The directions are not all of unit length, so each is normalized; a dot product near 1
        // means both vectors point the same way.
        EXPECT_GT(engine::Vec3::dot(f, d.normalized()), 0.9999f) << d.x << " " << d.y << " " << d.z;
    }
}
