/*
 * Checks the arithmetic beneath the animator without a runtime or any objects: sampling a part's
 * keys, turning played time into clip time, interpolating rotations and blending two poses. Most
 * checks are tables of inputs and expected values, so a new edge case is usually one more row.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"

using namespace engine;

namespace {

TEST(AnimationClip, SamplesLinearlyBetweenKeysAndHoldsOutsideThem) {
    AnimationClip c;
    c.length = 2;
    // Keys added out of order are kept sorted.
    c.positionKey("P", 2, {4, 0, 0}).positionKey("P", 0, {0, 0, 0}).positionKey("P", 1, {2, 2, 0});
    // A reference to the clip's own track, so the key replaced at the end of the test shows
    // through it.
    const PartTrack& t = *c.findTrack("P");
    struct Case {
        float time;
        Vec3 expected;
    };
    // Times before the first or after the last key take that key's value. At 1.25 a quarter of the
    // way from (2, 2) to (4, 0) gives (2.5, 1.5).
    const Case cases[] = {{-1, {0, 0, 0}}, {0, {0, 0, 0}}, {0.5f, {1, 1, 0}}, {1, {2, 2, 0}}, {1.25f, {2.5f, 1.5f, 0}},
                          {2, {4, 0, 0}}, {3, {4, 0, 0}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.time);
        PartPose p = AnimationClip::sample(t, k.time);
        EXPECT_TRUE(p.hasPosition);
        EXPECT_FALSE(p.hasRotation);
        EXPECT_FLOAT_EQ(p.position.x, k.expected.x);
        EXPECT_FLOAT_EQ(p.position.y, k.expected.y);
    }
    c.positionKey("P", 1, {9, 9, 9});  // same time replaces
    EXPECT_EQ(t.position.size(), 3u);
    EXPECT_EQ(t.position[1].value, Vec3(9, 9, 9));
}

TEST(AnimationClip, LocalTimeWrapsWhenLoopingAndHoldsOtherwise) {
    AnimationClip c;
    c.length = 0.5f;
    struct Case {
        bool loop;
        double played;
        float local;
    };
    // Looping wraps: 0.75 in a clip of 0.5 s is 0.25, and 1.0 lands on 0. Without looping, time is
    // clamped to 0 and 0.5.
    const Case cases[] = {{true, 0.25, 0.25f}, {true, 0.75, 0.25f}, {true, 1.0, 0}, {false, 0.25, 0.25f},
                          {false, 0.75, 0.5f}, {false, -1, 0}};
    for (const Case& k : cases) {
        c.loop = k.loop;
        EXPECT_FLOAT_EQ(c.localTime(k.played), k.local) << k.loop << " " << k.played;
    }
    // A clip without length gives time 0, whatever has been played.
    c.length = 0;
    EXPECT_FLOAT_EQ(c.localTime(3), 0);
}

TEST(AnimationClip, RotationsTakeTheShorterArc) {
    const Quat a = Quat::angleAxis(170, Vec3::up());
    const Quat b = Quat::angleAxis(-170, Vec3::up());
    const Quat mid = slerp(a, b, 0.5f);
    // Half way between 170 and 190 degrees is 180, not 0.
    const Vec3 f = mid * Vec3::forward();
    EXPECT_NEAR(f.z, -1, 1e-4);
    EXPECT_NEAR(f.x, 0, 1e-4);
    const Quat quarter = slerp(Quat::identity(), Quat::angleAxis(90, Vec3::up()), 0.5f);
    const Vec3 q = quarter * Vec3::forward();
    EXPECT_NEAR(q.x, std::sqrt(0.5f), 1e-4);
}

TEST(AnimationClip, BlendingAChannelSetOnOneSideBlendsAgainstTheRestPose) {
    Transform rest;
    rest.position = {0, 10, 0};
    PartPose a;  // nothing set
    PartPose b;
    b.position = {0, 20, 0};
    b.hasPosition = true;
    // Only b sets a position, so the missing side is taken from rest: 10 + 0.25 * (20 - 10) =
    // 12.5. Rotation is set on neither side and stays unset.
    PartPose out = blendPoses(a, b, 0.25f, rest);
    EXPECT_TRUE(out.hasPosition);
    EXPECT_FALSE(out.hasRotation);
    EXPECT_FLOAT_EQ(out.position.y, 12.5f);
}

}  // namespace
