/*
 * Checks delayed and repeating calls that name their operation by a string. A component publishes
 * an OperationTable from names to methods, invoke and invokeRepeating schedule a name, and the
 * runtime calls the method once enough game time has passed. The fixture uses steps of 0.25 s,
 * which are exact in binary, so a delay turns into a whole number of frames. The last test uses
 * steps of one second to bring many timers into a single frame.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Counts calls of its named operations and the frame of each call.
class Ticker : public Component {
public:
    int ticks = 0;
    std::vector<std::uint64_t> frames;
    void tick() {
        ++ticks;
        frames.push_back(Time::frameCount());
    }
    void tickOnceMore() {
        tick();
        // The name must match the scheduled one. The cancel happens while this very timer is
        // firing, so the repeat has to stop after the third call.
        if (ticks >= 3) cancelInvoke("tickOnceMore");
    }
    const OperationTable* operations() const override { return &operationTable(); }
    static const OperationTable& operationTable() {
        // Built on the first call and then shared by all instances. A method that is not listed
        // here cannot be reached by name.
        static const auto t = OperationTable::of<Ticker>({{"tick", &Ticker::tick}, {"tickOnceMore", &Ticker::tickOnceMore}});
        return t;
    }
};

class TimerTest : public ::testing::Test {
protected:
    testsupport::TestWorld world{testsupport::TestWorldOptions{0.25}};
    Ticker& ticker = world.runtime().createObject("T").addComponent<Ticker>();
};

TEST_F(TimerTest, InvokeFiresOnceAfterDelay) {
    ticker.invoke("tick", 1.0f);
    EXPECT_TRUE(ticker.isInvoking("tick"));
    // 1.0 s is four steps of 0.25 s, so after three frames the call is still pending; it fires in
    // frame 4.
    world.frames(3);
    EXPECT_EQ(ticker.ticks, 0);
    world.frames(1);
    EXPECT_EQ(ticker.frames, (std::vector<std::uint64_t>{4}));
    EXPECT_FALSE(ticker.isInvoking("tick"));
    // Eight more frames are twice the delay, enough to expose a call that repeats by mistake.
    world.frames(8);
    EXPECT_EQ(ticker.ticks, 1);
}

TEST_F(TimerTest, RepeatingFiresAtIntervalUntilCancelled) {
    // First call after 0.5 s, in frame 2, then every 0.25 s, which is one call per frame.
    ticker.invokeRepeating("tick", 0.5f, 0.25f);
    world.frames(4);
    EXPECT_EQ(ticker.frames, (std::vector<std::uint64_t>{2, 3, 4}));
    ticker.cancelInvoke("tick");
    // Without a name, isInvoking asks about any pending call of this component.
    EXPECT_FALSE(ticker.isInvoking());
    world.frames(4);
    EXPECT_EQ(ticker.ticks, 3);
}

TEST_F(TimerTest, RepeatingCanCancelItselfFromInside) {
    ticker.invokeRepeating("tickOnceMore", 0.25f, 0.25f);
    world.frames(10);
    EXPECT_EQ(ticker.ticks, 3);
}

TEST_F(TimerTest, GameTimeStandsStillAtTimeScaleZero) {
    ticker.invoke("tick", 0.5f);
    world.runtime().clock().setTimeScale(0);
    // 20 steps would be 5 s of game time, ten times the delay, but at scale 0 none of it counts.
    // Two frames at scale 1 then complete the 0.5 s.
    world.frames(20);
    EXPECT_EQ(ticker.ticks, 0);
    world.runtime().clock().setTimeScale(1);
    world.frames(2);
    EXPECT_EQ(ticker.ticks, 1);
}

TEST_F(TimerTest, StopsWithObject) {
    ticker.invokeRepeating("tick", 0.25f, 0.25f);
    world.frames(1);
    destroy(ticker.gameObject());
    world.frames(4);
    // The runtime's own list is checked, because a cancelled entry must also be removed and not
    // merely stay silent.
    EXPECT_EQ(world.runtime().timers().size(), 0u);
}

TEST_F(TimerTest, UnknownOperationIsNoError) {
    ticker.invoke("noSuchOperation", 0);
    // The name is accepted when scheduled and the entry is dropped when it comes due, without an
    // exception.
    EXPECT_NO_THROW(world.frames(2));
    EXPECT_FALSE(ticker.isInvoking("noSuchOperation"));
}

TEST_F(TimerTest, BadArgumentsAreRefused) {
    // A repeat fires once for each interval that passed, so its interval has to be above zero. The
    // delay of 0 is not what is refused: a plain invoke accepts it.
    EXPECT_THROW(ticker.invokeRepeating("tick", 0, 0), std::invalid_argument);
    EXPECT_THROW(ticker.invokeRepeating("tick", 0, -1), std::invalid_argument);
    EXPECT_THROW(ticker.invoke("", 1), std::invalid_argument);
    EXPECT_THROW(world.runtime().clock().setTimeScale(-1), std::invalid_argument);
}

TEST_F(TimerTest, RunsWhileObjectIsInactive) {
    ticker.invoke("tick", 0.25f);
    // Unlike tasks, pending calls survive deactivation of their object.
    ticker.gameObject().setActive(false);
    world.frames(1);
    EXPECT_EQ(ticker.ticks, 1);
}

}  // namespace

namespace {

// Records the order in which timers of many components fire in one frame.
class OrderedTicker : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    OrderedTicker* victim = nullptr;  // cancelled by this one's "spoil"
    void tick() { journal->push_back(gameObject().name()); }
    void spoil() {
        journal->push_back(gameObject().name() + " spoils");
        if (victim != nullptr) victim->cancelInvoke("tick");
    }
    const OperationTable* operations() const override { return &operationTable(); }
    static const OperationTable& operationTable() {
        static const auto t =
            OperationTable::of<OrderedTicker>({{"tick", &OrderedTicker::tick}, {"spoil", &OrderedTicker::spoil}});
        return t;
    }
};

// Many timers due in one frame: earliest first, ties in the order they were scheduled, a timer
// cancelled by an earlier one in the same frame stays silent, and a repeating timer shorter
// than the frame fires once for each interval that passed.
TEST(TimerOrder, OneFrameOfManyTimers) {
    // One step covers a whole second, so every delay below falls due in the same frame.
    testsupport::TestWorld world{testsupport::TestWorldOptions{1.0}};
    Runtime& rt = world.runtime();
    std::vector<std::string> journal;
    auto make = [&](const char* name) -> OrderedTicker& {
        auto& t = rt.createObject(name).addComponent<OrderedTicker>();
        t.journal = &journal;
        return t;
    };
    OrderedTicker& late = make("late");
    OrderedTicker& tieA = make("tieA");
    OrderedTicker& tieB = make("tieB");
    OrderedTicker& spoiler = make("spoiler");
    OrderedTicker& spoiled = make("spoiled");
    OrderedTicker& fast = make("fast");
    late.invoke("tick", 0.9f);
    tieA.invoke("tick", 0.5f);
    tieB.invoke("tick", 0.5f);
    spoiler.invoke("spoil", 0.2f);
    spoiler.victim = &spoiled;
    // Due at 0.6, after the spoiler has run at 0.2, so its name must not appear in the journal.
    spoiled.invoke("tick", 0.6f);
    fast.invokeRepeating("tick", 0.3f, 0.3f);  // due at 0.3, 0.6, 0.9 within the first second
    world.frames(1);
    // By due time: 0.2 spoiler, 0.3 fast, 0.5 tieA and tieB, 0.6 fast, 0.9 late, 0.9 fast. In the
    // last pair late goes first, as it was scheduled first.
    EXPECT_EQ(journal, (std::vector<std::string>{"spoiler spoils", "fast", "tieA", "tieB", "fast", "late", "fast"}));
}

}  // namespace
