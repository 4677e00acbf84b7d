// The six-hour rule of the compiled-game request on a pinned clock.
#include <gtest/gtest.h>

#include <chrono>

#include "ShellWorld.h"
#include "shell/CompiledRequestTime.h"

using forgeon::shell::CompiledRequestTime;
using Ticks = CompiledRequestTime::Ticks;
using namespace std::chrono_literals;

namespace {

// The request code keeps its last granted moment under this preference key. The tests plant and
// read the stored value directly, so the text must match the key used there.
constexpr const char* kKey = "COMPILED_REQUEST_DONE_CHECK";

// Holds time still, so that elapsed spans come out exact to the tick, and gives the tests direct
// access to the stored moment.
class SixHourRule : public ::testing::Test {
protected:
    shelltest::ShellWorld world;
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(1'800'000'000s);

    void SetUp() override {
        // The clock reads the member at each call, so assigning to now inside a test would move
        // the time the rule sees.
        world.runtime().platform().setClock([this] { return now; });
    }
    void recordAt(std::chrono::system_clock::time_point moment) {
        world.prefs().setString(kKey, CompiledRequestTime::encode(moment));
    }
    std::string stored() { return world.prefs().getString(kKey); }
};

TEST_F(SixHourRule, WithoutARecordedRequestBothFormsAllowAndOnlyTheRecordingOneStoresNow) {
    // Starts non-zero, so the zero expected below proves that the call writes diff.
    Ticks diff = 5s;
    EXPECT_TRUE(CompiledRequestTime::getCanRequestCompilerTimeJustCheck(diff));
    EXPECT_EQ(diff, Ticks::zero());
    EXPECT_FALSE(world.prefs().hasKey(kKey));

    bool canRequest = false;
    EXPECT_EQ(CompiledRequestTime::getCanRequestCompilerTime(canRequest, diff), "0");
    EXPECT_TRUE(canRequest);
    EXPECT_EQ(diff, Ticks::zero());
    EXPECT_EQ(CompiledRequestTime::decode(stored()), now);
}

TEST_F(SixHourRule, ExactlySixHoursIsRefusedAndAMomentLaterAllowed) {
    // The limit is strict: exactly 6 h is still refused and one tick more is allowed. The 6 h case
    // would catch a comparison changed from > to >=.
    const struct {
        Ticks elapsed;
        bool allowed;
    } cases[] = {
        {Ticks(1h), false},
        {Ticks(6h) - Ticks(1), false},
        {Ticks(6h), false},
        {Ticks(6h) + Ticks(1), true},
        {Ticks(6h) + Ticks(1s), true},
        {Ticks(30 * 24h), true},
    };
    for (const auto& c : cases) {
        // A tick is 100 ns, so the cast is exact where the system clock counts nanoseconds. A
        // coarser clock would lose the single tick that the boundary cases depend on.
        const auto last = now - std::chrono::duration_cast<std::chrono::system_clock::duration>(c.elapsed);
        recordAt(last);
        const std::string before = stored();
        Ticks diff{};
        EXPECT_EQ(CompiledRequestTime::getCanRequestCompilerTimeJustCheck(diff), c.allowed) << c.elapsed.count();
        EXPECT_EQ(diff, c.elapsed);
        EXPECT_EQ(stored(), before) << "the plain check never writes";

        // Starts as the opposite of the expected answer, so an output left untouched fails the
        // test.
        bool canRequest = !c.allowed;
        CompiledRequestTime::getCanRequestCompilerTime(canRequest, diff);
        EXPECT_EQ(canRequest, c.allowed) << c.elapsed.count();
        EXPECT_EQ(diff, c.elapsed);
        // A granted request restarts the wait from now. A refused one keeps the old moment, so
        // asking repeatedly does not push the next permission further away.
        EXPECT_EQ(CompiledRequestTime::decode(stored()), c.allowed ? now : last) << c.elapsed.count();
    }
}

TEST_F(SixHourRule, TheRecordingFormReturnsTheElapsedHours) {
    recordAt(now - 90min);
    bool canRequest = true;
    Ticks diff{};
    EXPECT_EQ(CompiledRequestTime::getCanRequestCompilerTime(canRequest, diff), "1.5");
    EXPECT_FALSE(canRequest);
    // 6 h less the elapsed 1 h 30 min leaves 4 h 30 min.
    EXPECT_EQ(CompiledRequestTime::remaining(diff), Ticks(4h + 30min));
}

TEST_F(SixHourRule, ADamagedStoredTimeCountsAsNoneAndIsReplacedWhenRecording) {
    // "12x" and "1.5" begin with digits, so they show that a readable number at the front is not
    // enough: the whole text has to be a tick count.
    for (const char* damaged : {"", "soon", "12x", "1.5"}) {
        world.prefs().setString(kKey, damaged);
        Ticks diff = 1s;
        EXPECT_TRUE(CompiledRequestTime::getCanRequestCompilerTimeJustCheck(diff)) << damaged;
        EXPECT_EQ(diff, Ticks::zero());
        bool canRequest = false;
        EXPECT_EQ(CompiledRequestTime::getCanRequestCompilerTime(canRequest, diff), "0");
        EXPECT_TRUE(canRequest);
        EXPECT_EQ(CompiledRequestTime::decode(stored()), now) << damaged;
    }
}

TEST(CompiledRequestTimeText, DurationsAreWrittenAsHoursMinutesSecondsAndAFractionWhenThereIsOne) {
    // The fraction has seven digits, one per power of ten down to a tick, so 10 ticks read
    // .0000010. Whole days go before a dot: 26 h 3 min is 1 day and 2 h 3 min, "1.02:03:00".
    const struct {
        Ticks span;
        const char* text;
    } cases[] = {
        {Ticks::zero(), "00:00:00"},
        {Ticks(5h + 12min + 33s) + Ticks(1234567), "05:12:33.1234567"},
        {Ticks(6h), "06:00:00"},
        {Ticks(59s) + Ticks(10), "00:00:59.0000010"},
        {Ticks(26h + 3min), "1.02:03:00"},
        {Ticks(-1s), "-00:00:01"},
    };
    for (const auto& c : cases) EXPECT_EQ(CompiledRequestTime::formatDuration(c.span), c.text);
    EXPECT_EQ(CompiledRequestTime::hoursText(), "6");
}

TEST(CompiledRequestTimeText, TheStoredValueReadsBackAsTheSameMoment) {
    // 4567 µs is 45670 whole ticks, so encoding loses nothing and the moments can be compared
    // exactly.
    const auto moment = std::chrono::system_clock::time_point(1'800'000'123s) + 4567us;
    EXPECT_EQ(CompiledRequestTime::decode(CompiledRequestTime::encode(moment)), moment);
    EXPECT_EQ(CompiledRequestTime::encode(std::chrono::system_clock::time_point(1s)), "10000000");
}

}  // namespace
