#include "builds/ChildProgram.h"
#include "common/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/stat.h>

namespace forgeon::service::testing {
namespace {

// Stands for "no stop requested" in the runs that do not test stopping. It is const, so no test
// can set it for the others.
const std::atomic<bool> keepGoing{false};

// The stop flag is passed by reference, so a change made by another thread during the run is seen.
ChildOutcome shell(const std::string& script, ChildLimits limits = {}, const std::atomic<bool>& stop = keepGoing) {
    return ChildProgram::run({"/bin/sh", "-c", script}, ChildProgram::environmentWithout({}), limits, stop);
}

TEST(ChildProgramTest, ExitCodeAndBothOutputsAreKeptApart) {
    const auto outcome = shell("echo out; echo err >&2; exit 5");
    EXPECT_EQ(outcome.end, ChildOutcome::End::Exited);
    EXPECT_EQ(outcome.code, 5);
    EXPECT_EQ(outcome.out, "out\n");
    EXPECT_EQ(outcome.err, "err\n");
}

TEST(ChildProgramTest, ArgumentsArriveAsTheyAreWithoutAShell) {
    TemporaryFolder folder;
    // A command substitution, backticks and unpaired quotes: echo gives this text back unchanged
    // only if no shell reads it on the way.
    const std::string tricky = "$(touch " + (folder.path() / "x").string() + "); `id` 'a\" b";
    const auto outcome = ChildProgram::run({"/bin/echo", tricky, "--flag"}, {}, {}, keepGoing);
    EXPECT_EQ(outcome.out, tricky + " --flag\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "x"));
}

TEST(ChildProgramTest, LimitsStopTheChildAndSayWhich) {
    ChildLimits limits;
    limits.timeLimit = std::chrono::milliseconds(300);
    limits.outputLimit = 10000;
    limits.fileSizeLimit = 5000;
    TemporaryFolder folder;
    const auto file = (folder.path() / "big").string();
    struct Case {
        std::string script;
        ChildOutcome::End end;
        int code;
    };
    // The code is the signal's number for Signalled and 0 when the run itself stopped the child.
    // The size limit shows as SIGXFSZ, which the kernel sends on a write past it. exec puts head
    // in the shell's place, so the signal ends the child itself; otherwise the shell would turn it
    // into an exit code.
    const Case cases[] = {
        {"sleep 5", ChildOutcome::End::TimedOut, 0},
        {"while :; do echo chatter; done", ChildOutcome::End::TooMuchOutput, 0},
        {"exec head -c 20000 /dev/zero > " + file, ChildOutcome::End::Signalled, SIGXFSZ},
        {"kill -SEGV $$", ChildOutcome::End::Signalled, SIGSEGV},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const auto started = std::chrono::steady_clock::now();
        const auto outcome = shell(c.script, limits);
        EXPECT_EQ(outcome.end, c.end);
        EXPECT_EQ(outcome.code, c.code);
        // Three seconds lie below the script's sleep of 5, so waiting for its natural end would
        // fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    }
    EXPECT_LE(std::filesystem::file_size(file), 5000u);
}

TEST(ChildProgramTest, WhatTheChildStartedEndsWithIt) {
    TemporaryFolder folder;
    const auto pidFile = folder.path() / "pid";
    // The child leaves a grandchild behind and ends; the grandchild must not outlive the run.
    const auto outcome = shell("sleep 30 & echo $! > " + pidFile.string() + "; exit 0");
    EXPECT_EQ(outcome.end, ChildOutcome::End::Exited);
    pid_t grandchild = 0;
    std::ifstream(pidFile) >> grandchild;
    ASSERT_GT(grandchild, 0);
    // Killed but perhaps not yet reaped by init: gone, or a zombie.
    bool gone = false;
    // At most 100 rounds of 20 milliseconds, about 2 seconds, so the grandchild's own 30 seconds
    // cannot be what ends it.
    for (int i = 0; i < 100 && !gone; ++i) {
        std::ifstream status("/proc/" + std::to_string(grandchild) + "/stat");
        std::string pid, name, state;
        // The fields are the process id, the name in brackets and the state. If the file cannot be
        // read the process is gone; "(sleep)" has no spaces, so splitting at blanks finds the
        // state.
        gone = !(status >> pid >> name >> state) || state == "Z";
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(gone);
}

TEST(ChildProgramTest, AStopRequestEndsTheChild) {
    std::atomic<bool> stop{false};
    // run() blocks this thread, so the flag has to be set from another one, 200 milliseconds into
    // a sleep of 30 seconds.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop = true;
    });
    const auto outcome = shell("sleep 30", {}, stop);
    // The thread refers to the local flag and must be joined before both are destroyed.
    stopper.join();
    EXPECT_EQ(outcome.end, ChildOutcome::End::Stopped);
}

TEST(ChildProgramTest, AProgramThatCannotRunIsReportedNotStarted) {
    TemporaryFolder folder;
    const auto notExecutable = folder.path() / "plain";
    std::ofstream(notExecutable) << "text";
    // One path does not exist; the other exists but has no execute permission. Both are reported
    // alike, with the path in the error text.
    for (const auto& program : {folder.path() / "missing", notExecutable}) {
        SCOPED_TRACE(program);
        const auto outcome = ChildProgram::run({program.string()}, {}, {}, keepGoing);
        EXPECT_EQ(outcome.end, ChildOutcome::End::NotStarted);
        EXPECT_NE(outcome.error.find(program.string()), std::string::npos) << outcome.error;
    }
}

TEST(ChildProgramTest, TheChildGetsTheEnvironmentWithoutTheServicesOwnSettings) {
    ::setenv("FORGEON_SERVICE_SMTP_PASSWORD", "hunter2", 1);
    ::setenv("FORGEON_TEST_KEPT", "kept", 1);
    // Names are left out by prefix, so the password goes and FORGEON_TEST_KEPT stays. The result
    // is a copy: the variables are unset before the run, and the child still gets the kept one.
    const auto environment = ChildProgram::environmentWithout({"FORGEON_SERVICE_"});
    ::unsetenv("FORGEON_SERVICE_SMTP_PASSWORD");
    ::unsetenv("FORGEON_TEST_KEPT");
    const auto outcome = ChildProgram::run({"/usr/bin/env"}, environment, {}, keepGoing);
    EXPECT_EQ(outcome.out.find("hunter2"), std::string::npos);
    EXPECT_NE(outcome.out.find("FORGEON_TEST_KEPT=kept\n"), std::string::npos);
    // Signals the service blocks reach the child again: a plain TERM ends it.
    const auto terminated = shell("kill -TERM $$; sleep 5");
    EXPECT_EQ(terminated.end, ChildOutcome::End::Signalled);
    EXPECT_EQ(terminated.code, SIGTERM);
}

}  // namespace
}  // namespace forgeon::service::testing
