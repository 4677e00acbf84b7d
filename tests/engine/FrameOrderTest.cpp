/*
 * Runs a world for a frame or two and compares what happened with one exact order. Components,
 * tasks, engine systems, the draw hook and scene builders append words to a Journal shared within
 * the test, so a phase that moves, repeats or goes missing changes the comparison. The input test
 * reads key states between frames instead.
 */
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
    // Set right after addComponent and used without a check, so no frame may run before it is set.
    Journal* j = nullptr;
    bool armed = false;
    void update() override {
        j->push_back("update");
        // Starts the timer and both tasks once; the second frame's update only writes its own
        // entry.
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
    // The first wait carries the task into frame 2, the second past that frame's draw. Its own
    // entry comes before "destroyed" and "scene switch", and the object is destroyed before the
    // new scene is built.
    Task endTask() {
        co_await nextFrame();
        co_await endOfFrame();
        j->push_back("endOfFrame");
        destroy(gameObject());
        loadScene("Next");
    }
    const OperationTable* operations() const override { return &operationTable(); }
    static const OperationTable& operationTable() {
        // The name here must match the string update passes to invoke.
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
    // Writes only while the key counts as newly pressed, so it appears in frame 1 and not in frame
    // 2. Its object is created before the probe's, and its entry is expected first.
    struct InputReader : Component {
        Journal* j;
        void update() override {
            if (Runtime::current().input().getKeyDown(Key::J)) j->push_back("input seen");
        }
    };
    rt.createObject("I").addComponent<InputReader>().j = &j;
    rt.createObject("P").addComponent<PhaseProbe>().j = &j;
    // The journal spans both frames: the first is where the input arrives and the timer, armed by
    // the frame step with no delay, falls due; the second resumes the tasks and ends the scene.
    world.frames(2);
    EXPECT_EQ(j, (Journal{"input seen", "update", "timer", "lateUpdate", "draw",                     // frame 1
                          "update", "task", "lateUpdate", "draw", "endOfFrame", "destroyed", "scene switch"}));
}

// Writes its slot's name each frame and the scene events it hears.
class SlotProbe : public EngineSystem {
public:
    // The journal is held by reference, so it must outlive the runtime that owns the system.
    SlotProbe(FrameSlot slot, std::string name, Journal& j) : slot_(slot), name_(std::move(name)), j_(j) {}
    FrameSlot slot() const override { return slot_; }
    void frame(Runtime&) override { j_.push_back(name_); }
    // Only the physics probe records scene events; otherwise the four probes would each write the
    // same entry.
    void sceneCleared(Runtime& rt) override {
        if (slot_ == FrameSlot::Physics) j_.push_back("cleared with " + std::to_string(rt.rootCount()) + " roots");
    }
    void sceneBuilt(Runtime& rt) override {
        if (slot_ == FrameSlot::Physics) j_.push_back("built with " + std::to_string(rt.rootCount()) + " roots");
    }

private:
    FrameSlot slot_;
    std::string name_;
    Journal& j_;
};

TEST(FrameOrder, EngineSystemsRunInTheirSlots) {
    Journal j;
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    // Added out of order on purpose: the slot decides, not the order of adding.
    rt.addSystem(std::make_unique<SlotProbe>(FrameSlot::Audio, "audio", j));
    rt.addSystem(std::make_unique<SlotProbe>(FrameSlot::Animation, "animation", j));
    rt.addSystem(std::make_unique<SlotProbe>(FrameSlot::Navigation, "navigation", j));
    rt.addSystem(std::make_unique<SlotProbe>(FrameSlot::Physics, "physics", j));
    struct Stepper : Component {
        Journal* j;
        void update() override { j->push_back("update"); }
        void lateUpdate() override { j->push_back("lateUpdate"); }
    };
    rt.createObject("S").addComponent<Stepper>().j = &j;
    rt.setDrawHook([&](Runtime&) { j.push_back("draw"); });
    world.frames(1);
    EXPECT_EQ(j, (Journal{"physics", "navigation", "update", "animation", "lateUpdate", "audio", "draw"}));
    // The lookup is by type, and four systems share this one, so the test asks only that some
    // probe is found.
    EXPECT_NE(rt.system<SlotProbe>(), nullptr);

    // Drops the frame's entries so that the next comparison holds the scene events alone.
    j.clear();
    rt.scenes().registerScene("Two", 0, [&](Scene& s) {
        s.createObject("A");
        s.createObject("B");
    });
    // Loads without running a frame. The old root "S" is already gone when the cleared event
    // arrives, and the built event comes after the builder has made "A" and "B", hence 0 and 2
    // roots.
    rt.loadSceneNow("Two");
    EXPECT_EQ(j, (Journal{"cleared with 0 roots", "built with 2 roots"}));
}

// Follows one key over three frames: newly down and held, then only held, then newly up and no
// longer held. Escape also answers for the "Cancel" button.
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
