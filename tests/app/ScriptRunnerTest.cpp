/*
 * Drives ScriptRunner without a scene, using small commands that append to a log. A script is
 * loaded, then beforeFrame runs commands until one has to wait for frames or the script ends, and
 * afterFrame advances the waiting command. The log shows what ran and in which order, while state
 * and error show how it ended.
 */
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace forgeon::app {
namespace {

// A runner with a few commands that record what ran, so the sequencing can be seen.
class RunnerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        runner.addCommand({"note", {{ArgKind::Word, {}, "WORD"}}}, [this](const ScriptCommand& c) {
            log += c.text(0) + ";";
            return CommandStep::done();
        });
        runner.addCommand({"broken", {}}, [this](const ScriptCommand&) {
            log += "broken;";
            return CommandStep::fail("found nothing");
        });
        // The return type is spelled out because a lambda that only throws would be deduced to
        // return void.
        runner.addCommand({"throws", {}}, [](const ScriptCommand&) -> CommandStep {
            throw std::runtime_error("handler threw");
        });
        runner.addCommand({"frames", {{ArgKind::Count, {}, "N"}}}, [this](const ScriptCommand& c) {
            // The count is held by shared pointer, so copies of the callback below share it and
            // the callback can change it without being mutable.
            auto left = std::make_shared<std::int64_t>(c.count(0));
            // Zero has to finish here: the callback decrements before it compares, so it would go
            // to -1 and not stop.
            if (*left == 0) return CommandStep::done();
            return CommandStep::frames([this, left](double) {
                log += "frame;";
                // True ends the wait. With N = 2 the count goes to 1, then to 0, so the command
                // takes two frames.
                return --*left == 0;
            });
        });
    }

    // Steps like a host would until the script ends or `limit` frames passed; returns frames run.
    int drive(int limit = 100) {
        int frames = 0;
        // beforeFrame is called before the limit is tested, so after the last permitted frame the
        // runner still gets one more turn.
        while (runner.beforeFrame() == ScriptRunner::State::Running && frames < limit) {
            ++frames;
            runner.afterFrame(1.0 / 60);
        }
        return frames;
    }

    ScriptRunner runner;
    std::string log;
};

// "frames 0" costs no frame, so b and c both run in the turn after the second frame and the total
// stays 2.
TEST_F(RunnerFixture, CommandsRunInOrderBetweenFrames) {
    ASSERT_TRUE(runner.load("note a\nframes 2\nnote b\nframes 0\nnote c\n"));
    EXPECT_EQ(drive(), 2);
    EXPECT_EQ(runner.state(), ScriptRunner::State::Succeeded);
    EXPECT_EQ(log, "a;frame;frame;b;c;");
    EXPECT_FALSE(runner.error());
}

TEST_F(RunnerFixture, FirstFailureStopsWithItsLineAndMessage) {
    ASSERT_TRUE(runner.load("note a\n\n# c\nbroken\nnote never\n"));
    drive();
    EXPECT_EQ(runner.state(), ScriptRunner::State::Failed);
    ASSERT_TRUE(runner.error());
    EXPECT_EQ(runner.error()->line, 4);
    EXPECT_EQ(runner.error()->message, "found nothing");
    EXPECT_EQ(log, "a;broken;");
}

TEST_F(RunnerFixture, AThrowingHandlerIsAFailedCommand) {
    ASSERT_TRUE(runner.load("note a\nthrows\n"));
    drive();
    EXPECT_EQ(runner.state(), ScriptRunner::State::Failed);
    EXPECT_EQ(runner.error()->line, 2);
    EXPECT_EQ(runner.error()->message, "handler threw");
}

// The valid first line does not run either, and drive returns 0 because a failed runner never
// reports Running.
TEST_F(RunnerFixture, MalformedScriptRunsNothing) {
    EXPECT_FALSE(runner.load("note a\nfrmaes 3\n"));
    EXPECT_EQ(runner.state(), ScriptRunner::State::Failed);
    EXPECT_EQ(runner.error()->line, 2);
    EXPECT_EQ(drive(), 0);
    EXPECT_EQ(log, "");
}

TEST_F(RunnerFixture, AbortWhileWaitingNamesTheWaitingLine) {
    ASSERT_TRUE(runner.load("note a\nframes 50\nnote b\n"));
    EXPECT_EQ(drive(3), 3);
    runner.abort("the run ended");
    EXPECT_EQ(runner.state(), ScriptRunner::State::Failed);
    EXPECT_EQ(runner.error()->line, 2);
    EXPECT_EQ(log, "a;frame;frame;frame;");
}

// The replacement is made before the load, and only the new handler writes to the log.
TEST_F(RunnerFixture, AnAddedCommandReplacesOneOfTheSameName) {
    runner.addCommand({"note", {{ArgKind::Word, {}, "WORD"}}}, [this](const ScriptCommand& c) {
        log += "new " + c.text(0) + ";";
        return CommandStep::done();
    });
    ASSERT_TRUE(runner.load("note x"));
    drive();
    EXPECT_EQ(log, "new x;");
}

TEST_F(RunnerFixture, EmptyScriptSucceedsAtOnce) {
    ASSERT_TRUE(runner.load("# nothing to do\n"));
    EXPECT_EQ(drive(), 0);
    EXPECT_EQ(runner.state(), ScriptRunner::State::Succeeded);
}

}  // namespace
}  // namespace forgeon::app
