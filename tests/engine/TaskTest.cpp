/*
 * Pins down when coroutine tasks run, wait and stop. Worker offers small tasks that write
 * "text@frame" entries to a journal; a test starts them through startCoroutine, steps the world by
 * a number of frames and compares the whole journal, so an entry that is missing, extra or one
 * frame off fails the test. The world starts at frame 0 and advances 1/60 s per frame. Tasks
 * belong to the component that started them, and the later tests show which changes to that
 * component or its object end them.
 */
#include "engine/core/Task.h"

#include <gtest/gtest.h>

#include "Probe.h"
#include "support/TestWorld.h"
#include "engine/core/Runtime.h"

using namespace engine;
using enginetest::Journal;

namespace {

// Owns tasks; each task writes progress into the journal with the frame number.
class Worker : public Component {
public:
    Journal* j = nullptr;
    // The frame number is read when the entry is written, so it tells the frame in which the task
    // resumed.
    void mark(const std::string& s) { j->push_back(s + "@" + std::to_string(Time::frameCount())); }

    Task waitFrames(int n) {
        mark("begin");
        // With n = 0 the loop does not wait and both marks fall in the same frame.
        for (int i = 0; i < n; ++i) co_await nextFrame();
        mark("end");
    }
    Task waitGame(float s) {
        co_await waitSeconds(s);
        mark("game");
    }
    Task waitReal(float s) {
        co_await waitSecondsRealtime(s);
        mark("real");
    }
    // The flag is read through the pointer on later frames, so it must live as long as the wait
    // does.
    Task waitFlag(const bool* flag) {
        co_await waitUntil([flag] { return *flag; });
        mark("flag");
    }
    Task child() {
        mark("child-begin");
        co_await nextFrame();
        mark("child-end");
    }
    Task parent() {
        mark("parent-begin");
        // The child runs inside this await, and the parent resumes when the child has finished.
        co_await child();
        mark("parent-end");
    }
    Task parentOfLong() {
        mark("parent-begin");
        co_await waitFrames(5);
        mark("parent-end");
    }
    Task quickChild() {
        mark("quick");
        co_return;
    }
    Task parentOfQuick() {
        co_await quickChild();
        mark("after-quick");
    }
    Task endOfFrameTwice() {
        co_await endOfFrame();
        mark("eof1");
        co_await endOfFrame();
        mark("eof2");
    }
    // Has no end of its own, so it finishes only when something stops it. That makes it the probe
    // for the stopping rules.
    Task forever() {
        for (;;) {
            co_await nextFrame();
            mark("tick");
        }
    }
    Task thrower() {
        co_await nextFrame();
        throw std::runtime_error("task failed");
    }
};

class TaskTest : public ::testing::Test {
protected:
    Journal j;  // outlives the world, whose teardown still writes to it
    testsupport::TestWorld world;
    // Members are initialised in order of declaration: this one uses j and world and so has to
    // come after both.
    Worker& w = [this]() -> Worker& {
        Worker& w = world.runtime().createObject("W").addComponent<Worker>();
        w.j = &j;
        return w;
    }();
};

TEST_F(TaskTest, RunsAtOnceUntilFirstWaitThenOncePerFrame) {
    TaskHandle h = w.startCoroutine(w.waitFrames(3));
    // The part before the first wait runs inside startCoroutine, before any frame. Each of the
    // three waits then costs one frame, which puts the end in frame 3.
    EXPECT_EQ(j, (Journal{"begin@0"}));
    EXPECT_TRUE(h.running());
    world.frames(3);
    EXPECT_EQ(j, (Journal{"begin@0", "end@3"}));
    EXPECT_FALSE(h.running());
}

TEST_F(TaskTest, SixGameSecondsIsExactly360StepsOfOneSixtieth) {
    w.startCoroutine(w.waitGame(6.0f));
    // 6 s times 60 steps is 360. Stopping at 359 first shows that rounding does not let the wait
    // end a frame early.
    world.frames(359);
    EXPECT_TRUE(j.empty());
    world.frames(1);
    EXPECT_EQ(j, (Journal{"game@360"}));
}

TEST_F(TaskTest, GameTimeWaitPausesAtTimeScaleZeroRealtimeDoesNot) {
    w.startCoroutine(w.waitGame(0.5f));
    w.startCoroutine(w.waitReal(0.5f));
    world.runtime().clock().setTimeScale(0);
    // Half a second is 30 frames. The realtime wait ends in frame 30, while the game-time wait
    // gains nothing in these 60 frames and needs 30 more at scale 1, ending in frame 90.
    world.frames(60);
    EXPECT_EQ(j, (Journal{"real@30"}));
    world.runtime().clock().setTimeScale(1);
    world.frames(30);
    EXPECT_EQ(j, (Journal{"real@30", "game@90"}));
}

TEST_F(TaskTest, WaitUntilChecksOncePerFrame) {
    // True from the start, to show that starting the task does not test the condition. It goes
    // false before the first frame, so the wait lasts until it is true again in frame 6.
    bool flag = true;
    w.startCoroutine(w.waitFlag(&flag));
    EXPECT_TRUE(j.empty()) << "a condition is first checked on the next frame";
    flag = false;
    world.frames(5);
    EXPECT_TRUE(j.empty());
    flag = true;
    world.frames(1);
    EXPECT_EQ(j, (Journal{"flag@6"}));
}

TEST_F(TaskTest, AwaitingAnotherTaskContinuesWhenItEnds) {
    w.startCoroutine(w.parent());
    world.frames(1);
    EXPECT_EQ(j, (Journal{"parent-begin@0", "child-begin@0", "child-end@1", "parent-end@1"}));
    // Cleared in frame 1, which is why the entries that follow carry @1 although no new frame
    // runs.
    j.clear();
    w.startCoroutine(w.parentOfQuick());
    EXPECT_EQ(j, (Journal{"quick@1", "after-quick@1"})) << "a child that ends at once does not cost a frame";
}

TEST_F(TaskTest, AwaitingHandleOfStartedTask) {
    // This task is already running on another component. Awaiting its handle only waits for its
    // end and does not start it a second time.
    TaskHandle first = w.startCoroutine(w.waitFrames(2));
    struct Waiter : Component {
        Journal* j;
        Task run(TaskHandle h) {
            co_await h;
            j->push_back("waited@" + std::to_string(Time::frameCount()));
        }
    };
    Waiter& waiter = world.runtime().createObject("Waiter").addComponent<Waiter>();
    waiter.j = &j;
    waiter.startCoroutine(waiter.run(first));
    world.frames(3);
    // The waiter resumes in the frame in which the awaited task ends, not one later.
    EXPECT_EQ(j, (Journal{"begin@0", "end@2", "waited@2"}));
}

TEST_F(TaskTest, EndOfFrameRunsAfterLateUpdateAndDraw) {
    world.runtime().setDrawHook([this](Runtime&) { j.push_back("draw@" + std::to_string(Time::frameCount())); });
    w.startCoroutine(w.endOfFrameTwice());
    world.frames(2);
    // The second wait is made at the end of frame 1 and must not be met by that same end of frame,
    // so eof2 falls in frame 2.
    EXPECT_EQ(j, (Journal{"draw@1", "eof1@1", "draw@2", "eof2@2"}));
}

TEST_F(TaskTest, StopsWhenObjectDeactivatedAndDoesNotResumeOnReactivation) {
    TaskHandle h = w.startCoroutine(w.forever());
    world.frames(2);
    w.gameObject().setActive(false);
    EXPECT_FALSE(h.running());
    w.gameObject().setActive(true);
    // Two more frames would add tick@3 and tick@4 if reactivation revived the task. It has to be
    // started anew.
    world.frames(2);
    EXPECT_EQ(j, (Journal{"tick@1", "tick@2"}));
}

TEST_F(TaskTest, StopsWhenParentObjectDeactivated) {
    GameObject& holder = world.runtime().createObject("Holder");
    // Deactivating the holder makes the worker's object inactive through its parent, and that ends
    // tasks just as a direct setActive(false) does.
    w.gameObject().setParent(&holder);
    TaskHandle h = w.startCoroutine(w.forever());
    holder.setActive(false);
    EXPECT_FALSE(h.running());
}

TEST_F(TaskTest, StopsWhenObjectDestroyedAndStopsChildren) {
    TaskHandle parent = w.startCoroutine(w.parentOfLong());
    destroy(w.gameObject());
    world.frames(1);
    EXPECT_FALSE(parent.running());
    // Seven frames in all are more than the five the child waits for, so a child left running
    // would have written "end@5". The running count of 0 shows that neither task is left behind.
    world.frames(6);
    EXPECT_EQ(j, (Journal{"parent-begin@0", "begin@0"}));
    EXPECT_EQ(world.runtime().tasks().runningCount(), 0u);
}

TEST_F(TaskTest, DisablingComponentKeepsTasks) {
    TaskHandle h = w.startCoroutine(w.forever());
    w.setEnabled(false);
    world.frames(1);
    EXPECT_TRUE(h.running());
    // The object is still active, so the task ticks once in the frame even though its component is
    // disabled.
    EXPECT_EQ(j.size(), 1u);
}

TEST_F(TaskTest, StopCoroutineAndStopAll) {
    TaskHandle a = w.startCoroutine(w.forever());
    TaskHandle b = w.startCoroutine(w.waitFrames(100));
    w.stopCoroutine(a);
    EXPECT_FALSE(a.running());
    EXPECT_TRUE(b.running());
    w.stopAllCoroutines();
    EXPECT_FALSE(b.running());
}

TEST_F(TaskTest, RefusedOnInactiveObject) {
    w.gameObject().setActive(false);
    TaskHandle h = w.startCoroutine(w.forever());
    // A refused start gives an empty handle, which tests false, and nothing is queued.
    EXPECT_FALSE(h);
    EXPECT_EQ(world.runtime().tasks().runningCount(), 0u);
}

TEST_F(TaskTest, ErrorEndsOnlyThatTask) {
    TaskHandle bad = w.startCoroutine(w.thrower());
    TaskHandle good = w.startCoroutine(w.forever());
    // The exception is thrown in frame 1 and does not leave world.frames; the second frame still
    // runs the other task.
    world.frames(2);
    EXPECT_FALSE(bad.running());
    EXPECT_TRUE(good.running());
}

// A task that deactivates its own object stops at its next wait, not in the middle.
TEST_F(TaskTest, SelfDeactivationEndsAtNextWait) {
    struct Self : Component {
        Journal* j;
        Task run() {
            co_await nextFrame();
            gameObject().setActive(false);
            j->push_back("after-deactivate");
            co_await nextFrame();
            j->push_back("never");
        }
    };
    Self& s = world.runtime().createObject("S").addComponent<Self>();
    s.j = &j;
    TaskHandle h = s.startCoroutine(s.run());
    // Frame 1 deactivates the object and still writes its entry. Frame 2 is where "never" would
    // appear if the second wait resumed.
    world.frames(3);
    EXPECT_EQ(j, (Journal{"after-deactivate"}));
    EXPECT_FALSE(h.running());
}

}  // namespace
