/*
 * The ways a RunSession can end are checked here: a frame or time limit, a quit request to the
 * platform, and a stop called from outside. The limit test uses runHeadless, while the others
 * write out the loop of beforeFrame, runtime step and afterFrame so that they can interfere at a
 * chosen frame. An ending that cuts a script short gives exit code 1 and names the line it was on.
 */
#include "app/RunSession.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Runtime.h"
#include "support/TestWorld.h"

namespace {

TEST(RunSessionLimits, AFrameOrTimeLimitEndsAPlainRunCleanly) {
    struct Case { std::optional<std::int64_t> frames; std::optional<double> seconds; double step; std::int64_t ran; };
    // A time limit runs until the simulated time reaches it: 0.5 s in steps of 1/60 s is 30
    // frames, and 0.05 s with a step of 0.1 s still takes one whole frame. A frame limit of 0 runs
    // none.
    for (Case c : {Case{5, std::nullopt, 1.0 / 60, 5}, Case{0, std::nullopt, 1.0 / 60, 0},
                   Case{std::nullopt, 0.5, 1.0 / 60, 30}, Case{std::nullopt, 1.0, 0.1, 10},
                   Case{std::nullopt, 0.05, 0.1, 1}}) {
        testsupport::TestWorld world(testsupport::TestWorldOptions{c.step, false});
        std::ostringstream err;
        // The null runner makes this a plain run, so reaching the limit is success and writes no
        // error.
        forgeon::app::RunSession session(world.runtime(), forgeon::app::RunLimits{c.frames, c.seconds}, nullptr, "", err);
        EXPECT_EQ(forgeon::app::RunSession::runHeadless(world.runtime(), session), 0);
        EXPECT_EQ(session.framesRun(), c.ran);
        EXPECT_TRUE(err.str().empty());
    }
}

TEST(RunSessionLimits, AQuitRequestEndsTheRunAndFailsAnUnfinishedScript) {
    testsupport::TestWorld world;
    std::ostringstream err;
    forgeon::app::ScriptRunner runner;
    runner.addCommand({"frames", {{forgeon::app::ArgKind::Count, {}, "N"}}}, [](const forgeon::app::ScriptCommand& c) {
        auto left = std::make_shared<std::int64_t>(c.count(0));
        return forgeon::app::CommandStep::frames([left](double) { return --*left <= 0; });
    });
    ASSERT_TRUE(runner.load("frames 100\n"));
    forgeon::app::RunSession session(world.runtime(), {}, &runner, "s.txt", err);
    int frames = 0;
    while (session.beforeFrame()) {
        world.runtime().step();
        session.afterFrame(world.stepSeconds());
        // The request comes after the tenth frame has been counted. The next beforeFrame returns
        // false, so the count stays at 10 of the 100 frames the script wanted.
        if (++frames == 10) world.runtime().platform().requestQuit();
    }
    EXPECT_EQ(session.exitCode(), 1);
    EXPECT_EQ(session.framesRun(), 10);
    EXPECT_NE(err.str().find("s.txt:1: frames 100: the application quit"), std::string::npos) << err.str();
}

TEST(RunSessionLimits, StoppingFromOutsideFailsOnlyAnUnfinishedScript) {
    testsupport::TestWorld world;
    // The caller owns the runner and this only fills it, because the session keeps a pointer to
    // it. A failed ASSERT leaves just this lambda.
    auto makeRunner = [](forgeon::app::ScriptRunner& runner, const char* script) {
        runner.addCommand({"frames", {{forgeon::app::ArgKind::Count, {}, "N"}}}, [](const forgeon::app::ScriptCommand& c) {
            auto left = std::make_shared<std::int64_t>(c.count(0));
            return forgeon::app::CommandStep::frames([left](double) { return --*left <= 0; });
        });
        ASSERT_TRUE(runner.load(script));
    };
    struct Case { const char* script; int frames; int exitCode; };
    // The first script is stopped after 5 of its 100 frames and fails. The second has finished its
    // 2 frames before the stop comes, so its exit code stays 0.
    for (Case c : {Case{"frames 100\n", 5, 1}, Case{"frames 2\n", 10, 0}}) {
        std::ostringstream err;
        forgeon::app::ScriptRunner runner;
        makeRunner(runner, c.script);
        forgeon::app::RunSession session(world.runtime(), {}, &runner, "w.txt", err);
        for (int i = 0; i < c.frames && session.beforeFrame(); ++i) {
            world.runtime().step();
            session.afterFrame(world.stepSeconds());
        }
        session.stop("the window was closed");
        EXPECT_TRUE(session.over());
        EXPECT_EQ(session.exitCode(), c.exitCode) << c.script;
        if (c.exitCode) {
            EXPECT_NE(err.str().find("w.txt:1: frames 100: the window was closed"), std::string::npos) << err.str();
        }
    }
}

}  // namespace
