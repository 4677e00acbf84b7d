/*
 * Scripts with repeat blocks are loaded into a bare ScriptRunner, with no scene or runtime behind
 * it. The fixture's commands leave traces in a log and a counter, so the tests can tell how many
 * passes ran and in which order. A test calls load, then drive, then reads the state, the log and
 * any error; the parse tests stop at load, which must fail.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/ScriptRunner.h"

namespace forgeon::app {
namespace {

// A runner whose commands count and log, with a check "expect counter N" that holds once the
// counter has reached N, so an until condition can be seen to stop a loop.
class RepeatFixture : public ::testing::Test {
protected:
    void SetUp() override {
        runner.addCommand({"note", {{ArgKind::Word, {}, "WORD"}}}, [this](const ScriptCommand& c) {
            log += c.text(0) + ";";
            return CommandStep::done();
        });
        runner.addCommand({"bump", {}}, [this](const ScriptCommand&) {
            ++counter;
            return CommandStep::done();
        });
        // The count lives in a shared pointer made anew each time the command starts, so every
        // pass of a loop waits its full number of frames. The step ends on the frame that brings
        // the count to zero or below.
        runner.addCommand({"frames", {{ArgKind::Count, {}, "N"}}}, [this](const ScriptCommand& c) {
            auto left = std::make_shared<std::int64_t>(c.count(0));
            return CommandStep::frames([this, left](double) {
                log += "frame;";
                return --*left <= 0;
            });
        });
        // The name has two words because an until condition is looked up as an expect form: "until
        // counter 3" runs this check with N = 3.
        runner.addCommand({"expect counter", {{ArgKind::Count, {}, "N"}}}, [this](const ScriptCommand& c) {
            if (counter >= c.count(0)) return CommandStep::done();
            return CommandStep::fail("the counter is " + std::to_string(counter));
        });
    }

    // Plays the part of the main loop, with a fixed frame time of 1/60 second. The limit keeps a
    // script that never ends from hanging the test.
    void drive(int limit = 1000) {
        int frames = 0;
        while (runner.beforeFrame() == ScriptRunner::State::Running && frames++ < limit) runner.afterFrame(1.0 / 60);
    }

    ScriptRunner runner;
    std::string log;
    std::int64_t counter = 0;
};

TEST_F(RepeatFixture, ABlockRunsItsLinesNTimes) {
    // Indentation inside the block has no meaning to the parser; other scripts here leave it out.
    ASSERT_TRUE(runner.load("repeat 3\n  note a\n  frames 1\nend\nnote done\n"));
    drive();
    EXPECT_EQ(runner.state(), ScriptRunner::State::Succeeded);
    EXPECT_EQ(log, "a;frame;a;frame;a;frame;done;");
}

TEST_F(RepeatFixture, ZeroPassesSkipTheBlock) {
    ASSERT_TRUE(runner.load("repeat 0\nnote never\nend\nnote after\n"));
    drive();
    EXPECT_EQ(log, "after;");
}

TEST_F(RepeatFixture, UntilStopsAfterThePassInWhichTheConditionHolds) {
    // The condition is tested after a pass: bump takes the counter to 1, 2 and 3, and the loop
    // stops after the third of ten possible passes, with three notes in the log.
    ASSERT_TRUE(runner.load("repeat 10 until counter 3\n  bump\n  note x\nend\nnote after\n"));
    drive();
    EXPECT_EQ(runner.state(), ScriptRunner::State::Succeeded);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(log, "x;x;x;after;");
}

TEST_F(RepeatFixture, AConditionThatNeverHoldsFailsAtTheRepeatLine) {
    ASSERT_TRUE(runner.load("note a\nrepeat 4 until counter 9\n  bump\nend\nnote never\n"));
    drive();
    EXPECT_EQ(runner.state(), ScriptRunner::State::Failed);
    ASSERT_TRUE(runner.error());
    EXPECT_EQ(runner.error()->line, 2);
    EXPECT_EQ(runner.error()->message, "the condition never held in 4 passes: the counter is 4");
    EXPECT_EQ(counter, 4);
}

TEST_F(RepeatFixture, BlocksNest) {
    ASSERT_TRUE(runner.load("repeat 2\n  note o\n  repeat 3 until counter 100\n    bump\n  end\nend\n"));
    drive();
    // The inner condition never holds, so the first outer pass fails in its inner block.
    EXPECT_EQ(runner.state(), ScriptRunner::State::Failed);
    EXPECT_EQ(runner.error()->line, 3);

    // The log and counter belong to the fixture and survive a new load, so they are cleared by
    // hand. The runner itself is reused, which shows that load recovers from the failed state.
    log.clear();
    counter = 0;
    ASSERT_TRUE(runner.load("repeat 2\n  note o\n  repeat 3\n    bump\n    note i\n  end\nend\nnote end\n"));
    drive();
    EXPECT_EQ(runner.state(), ScriptRunner::State::Succeeded);
    // Two outer passes of three inner ones give 6.
    EXPECT_EQ(counter, 6);
    EXPECT_EQ(log, "o;i;i;i;o;i;i;i;end;");
}

struct BadBlock {
    const char* script;
    int line;
    const char* message;
};

// Deriving from the fixture gives the parser the same commands, which the messages about unknown
// checks and missing arguments depend on.
class RepeatParseErrors : public RepeatFixture, public ::testing::WithParamInterface<BadBlock> {};

TEST_P(RepeatParseErrors, AreReportedWithTheirLine) {
    EXPECT_FALSE(runner.load(GetParam().script));
    ASSERT_TRUE(runner.error());
    EXPECT_EQ(runner.error()->line, GetParam().line);
    EXPECT_EQ(runner.error()->message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RepeatParseErrors,
    ::testing::Values(
        BadBlock{"note a\nend\n", 2, "end without a repeat"},
        BadBlock{"repeat 2\nnote a\n", 1, "repeat without an end"},
        BadBlock{"repeat 2\nrepeat 1\nend\n", 1, "repeat without an end"},
        BadBlock{"repeat x\nend\n", 1, "expected a whole number >= 0 for N, found 'x' (usage: repeat N [until CONDITION])"},
        BadBlock{"repeat 2 while counter 1\nend\n", 1, "expected until or the end of the line, found 'while'"},
        BadBlock{"repeat 2 until\nend\n", 1, "missing CONDITION after until (an expect form without the word expect)"},
        BadBlock{"repeat 2 until expect counter 1\nend\n", 1, "write the condition without the word expect"},
        BadBlock{"repeat 2 until colour red\nend\n", 1, "in the until condition: unknown check 'expect colour'"},
        BadBlock{"repeat 2 until counter\nend\n", 1, "in the until condition: missing N (usage: expect counter N)"},
        BadBlock{"repeat 1\nend now\n", 2, "unexpected 'now' after end"}));

}  // namespace
}  // namespace forgeon::app
