/*
 * Checks the random generator for repeatable sequences and half-open ranges, and checks that
 * loading a scene puts the runtime's generator back to its seed.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace {

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    engine::Random a(123), b(123), c(124);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        std::uint32_t x = a.nextU32();
        EXPECT_EQ(x, b.nextU32());
        // c is drawn on every pass to stay in step with a and b. One mismatch is enough, since
        // single values of two seeds may coincide.
        differs |= x != c.nextU32();
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
    engine::Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        float f = r.range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LT(f, 3.0f);
        int k = r.range(1, 4);
        ASSERT_GE(k, 1);
        ASSERT_LT(k, 4);
        seen.insert(k);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    // An empty or reversed range gives back its first argument, here 5 and 2.0, instead of
    // failing.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(2.0f, 1.0f), 2.0f);
}

TEST(RandomTest, EverySceneLoadStartsTheSceneGeneratorAfresh) {
    engine::RuntimeOptions o;
    o.randomSeed = 99;
    engine::Runtime rt(o);
    rt.scenes().registerScene("A", 0, [](engine::Scene&) {});
    rt.loadSceneNow("A");
    std::uint32_t first = rt.random().nextU32();
    // Moves the generator past its first value, so that the repeat after the second load shows a
    // restart.
    rt.random().nextU32();
    rt.loadSceneNow("A");
    EXPECT_EQ(rt.random().nextU32(), first);
    EXPECT_EQ(engine::Random(99).nextU32(), first);
}

}  // namespace
