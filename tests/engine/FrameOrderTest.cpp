#include <gtest/gtest.h>

#include "Probe.h"
#include "support/TestWorld.h"
#include "engine/core/Runtime.h"

using namespace engine;
using enginetest::Journal;

namespace {

// One component that touches every phase of a frame and writes down the order.
class PhaseProbe : public Component {
public:
    Journal* j = nullptr;
    bool armed = false;
    void update() override {
        j->push_back("update");
        if (!armed) {
            armed = true;
            invoke("timer", 0);
            startCoroutine(frameTask());
            startCoroutine(endTask());
        }
    }
    void lateUpdate() override { j->push_back("lateUpdate"); }
    void onDestroy() override { j->push_back("destroyed"); }
    void timer() { j->push_back("timer"); }
    Task frameTask() {
        co_await nextFrame();
        j->push_back("task");
    }
    Task endTask() {
        co_await nextFrame();
        co_await endOfFrame();
        j->push_back("endOfFrame");
        destroy(gameObject());
        loadScene("Next");
    }
    const OperationTable* operations() const override { return &operationTable(); }
    static const OperationTable& operationTable() {
        static const auto t = OperationTable::of<PhaseProbe>({{"timer", &PhaseProbe::timer}});
        return t;
    }
};

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
    Journal j;  // outlives the world, whose teardown still writes to it
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    rt.scenes().registerScene("Next", 0, [&](Scene& s) {
        j.push_back("scene switch");
        s.createObject("N");
    });
    rt.setDrawHook([&](Runtime&) { j.push_back("draw"); });
    rt.input().queueKey(Key::J, true);
    struct InputReader : Component {
        Journal* j;
        void update() override {
            if (Runtime::current().input().getKeyDown(Key::J)) j->push_back("input seen");
        }
    };
    rt.createObject("I").addComponent<InputReader>().j = &j;
    rt.createObject("P").addComponent<PhaseProbe>().j = &j;
    world.frames(1);  // arms the timer (due at once) and the tasks
    j.clear();
    world.frames(1);
    EXPECT_EQ(j, (Journal{"update", "task", "lateUpdate", "draw", "endOfFrame", "destroyed", "scene switch"}));
}

TEST(FrameOrder, InputDownHoldsForOneFrame) {
    testsupport::TestWorld world;
    Input& in = world.runtime().input();
    in.queueKey(Key::Escape, true);
    EXPECT_FALSE(in.getKey(Key::Escape)) << "queued input waits for the next frame";
    world.frames(1);
    EXPECT_TRUE(in.getKeyDown(Key::Escape));
    EXPECT_TRUE(in.getButtonDown("Cancel"));
    world.frames(1);
    EXPECT_FALSE(in.getKeyDown(Key::Escape));
    EXPECT_TRUE(in.getKey(Key::Escape));
    in.queueKey(Key::Escape, false);
    world.frames(1);
    EXPECT_TRUE(in.getKeyUp(Key::Escape));
    EXPECT_FALSE(in.getKey(Key::Escape));
}

}  // namespace
