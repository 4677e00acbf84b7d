/*
 * Checks that pointer travel and wheel steps queued between two frames are summed, become readable
 * at the next beginFrame and fall back to zero at the one after.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace {

TEST(PointerDelta, TravelQueuedBetweenFramesAddsUpAndLastsOneFrame) {
    engine::Input in;
    EXPECT_FALSE(in.reportsPointerDelta());
    in.queuePointerDelta({3, -1});
    in.queuePointerDelta({2, 4});
    EXPECT_EQ(in.pointerDelta(), (engine::Vec2{0, 0})) << "takes effect at the next frame";
    in.beginFrame();
    // The two moves add up per component: 3 + 2 = 5 and -1 + 4 = 3.
    EXPECT_EQ(in.pointerDelta(), (engine::Vec2{5, 3}));
    EXPECT_TRUE(in.reportsPointerDelta());
    in.beginFrame();
    EXPECT_EQ(in.pointerDelta(), (engine::Vec2{0, 0}));
    // Unlike the travel itself, this flag stays set once a delta has arrived, even in a frame
    // without movement.
    EXPECT_TRUE(in.reportsPointerDelta());
}

}  // namespace

namespace {

TEST(Wheel, StepsQueuedBetweenFramesAddUpAndLastOneFrame) {
    engine::Input in;
    in.queueWheel(1);
    in.queueWheel(2.5f);
    EXPECT_EQ(in.wheel(), 0.0f) << "takes effect at the next frame";
    in.beginFrame();
    EXPECT_EQ(in.wheel(), 3.5f);
    in.beginFrame();
    EXPECT_EQ(in.wheel(), 0.0f);
}

}  // namespace
