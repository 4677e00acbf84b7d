/*
 * Fixes when the component hooks run: awake and onEnable on becoming active, start before the
 * first update, onDisable and onDestroy on the way out. Probes write "name:hook" entries into a
 * journal, and the tests compare either the full journal or a filtered part of it. Between steps
 * they change enabled flags, active flags and parents, or request destruction, then run frames by
 * hand. Hooks caused by such changes appear at once, whereas start, the updates and destruction
 * need a frame.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "support/TestWorld.h"
#include "engine/core/Runtime.h"

using namespace engine;
using enginetest::Journal;
using enginetest::only;
using enginetest::Probe;

namespace {

TEST(Lifecycle, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
    Journal j;  // outlives the world, whose teardown still writes to it
    testsupport::TestWorld world;
    GameObject& o = world.runtime().createObject("O");
    o.addComponent<Probe>(j, "p");
    // No frame has run yet, so these two entries come from addComponent itself.
    EXPECT_EQ(j, (Journal{"p:awake", "p:onEnable"}));
    world.frames(2);
    EXPECT_EQ(j, (Journal{"p:awake", "p:onEnable", "p:start", "p:update", "p:lateUpdate", "p:update", "p:lateUpdate"}));
}

TEST(Lifecycle, BuildScopeDefersAwakeUntilSubtreeIsBuilt) {
    Journal j;  // outlives the world, whose teardown still writes to it
    testsupport::TestWorld world;
    {
        // While the scope is open, new components stay silent; closing it wakes the subtree parent
        // first. Each component gets awake and onEnable as a pair before the next one is touched.
        Runtime::BuildScope scope(world.runtime());
        GameObject& a = world.runtime().createObject("A");
        a.addComponent<Probe>(j, "a");
        a.createChild("B").addComponent<Probe>(j, "b");
        EXPECT_TRUE(j.empty());
    }
    EXPECT_EQ(j, (Journal{"a:awake", "a:onEnable", "b:awake", "b:onEnable"}));
}

TEST(Lifecycle, DisabledComponentGetsNoFrameSteps) {
    Journal j;  // outlives the world, whose teardown still writes to it
    testsupport::TestWorld world;
    Probe& p = world.runtime().createObject("O").addComponent<Probe>(j, "p");
    // Disabled before any frame, so start has not run yet and must still be owed when the
    // component is enabled again.
    p.setEnabled(false);
    world.frames(2);
    EXPECT_EQ(j, (Journal{"p:awake", "p:onEnable", "p:onDisable"}));
    p.setEnabled(true);
    world.frames(1);
    EXPECT_EQ(only(j, "p:s"), (Journal{"p:start"})) << "start waits until the component is enabled";
    EXPECT_EQ(j.back(), "p:lateUpdate");
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    Journal j;  // outlives the world, whose teardown still writes to it
    testsupport::TestWorld world;
    GameObject& o = world.runtime().createObject("O");
    // The object is inactive before the component is added; otherwise addComponent would wake it
    // at once.
    o.setActive(false);
    o.addComponent<Probe>(j, "p");
    world.frames(1);
    EXPECT_TRUE(j.empty());
    o.setActive(true);
    EXPECT_EQ(j, (Journal{"p:awake", "p:onEnable"}));
}

TEST(Lifecycle, DeactivationPropagatesToDescendantsOnly) {
    Journal j;  // outlives the world, whose teardown still writes to it
    testsupport::TestWorld world;
    GameObject& parent = world.runtime().createObject("P");
    GameObject& child = parent.createChild("C");
    GameObject& grandChild = child.createChild("G");
    GameObject& other = world.runtime().createObject("Other");
    child.addComponent<Probe>(j, "c");
    grandChild.addComponent<Probe>(j, "g");
    other.addComponent<Probe>(j, "o");
    world.frames(1);
    j.clear();

    // Switching the parent off leaves the child's own flag alone: activeSelf stays true while
    // activeInHierarchy turns false. The hooks run from child to grandchild, and the unrelated
    // root hears nothing.
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(j, (Journal{"c:onDisable", "g:onDisable"}));
    world.frames(1);
    EXPECT_EQ(only(j, "c:update").size() + only(j, "g:update").size(), 0u);
    EXPECT_EQ(only(j, "o:update").size(), 1u);

    j.clear();
    child.setActive(false);  // own flag off while the parent is off: no hooks
    // The parent is active again, but the child's own flag is still off, so nothing below it
    // becomes active. Hooks follow only when child.setActive(true) removes the last obstacle.
    parent.setActive(true);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(grandChild.activeInHierarchy());
    child.setActive(true);
    EXPECT_EQ(j, (Journal{"c:onEnable", "g:onEnable"}));
}

TEST(Lifecycle, ReparentingUnderInactiveParentDisables) {
    Journal j;  // outlives the world, whose teardown still writes to it
    testsupport::TestWorld world;
    GameObject& hidden = world.runtime().createObject("Hidden");
    hidden.setActive(false);
    GameObject& o = world.runtime().createObject("O");
    o.addComponent<Probe>(j, "p");
    j.clear();
    // Moving an active object under an inactive parent has the same effect as deactivating it, and
    // onDisable runs inside setParent.
    o.setParent(&hidden);
    EXPECT_FALSE(o.activeInHierarchy());
    EXPECT_EQ(j, (Journal{"p:onDisable"}));
    // O is already a child of Hidden, so this would close a loop in the hierarchy; it is refused
    // with an exception.
    EXPECT_THROW(hidden.setParent(&o), std::invalid_argument);
}

// Destroys its own object from update(); records whether the object still existed afterwards.
class SelfDestroyer : public Component {
public:
    explicit SelfDestroyer(Journal& j) : j_(j) {}
    void update() override {
        destroy(gameObject());
        // gameObject() can still be used after destroy(), which only marks the object; removal
        // waits until the frame ends.
        j_.push_back(gameObject().isDestroyed() ? "marked" : "unmarked");
    }
    void lateUpdate() override { j_.push_back("lateUpdate still runs"); }
    void onDestroy() override { j_.push_back("onDestroy"); }

private:
    Journal& j_;
};

TEST(Lifecycle, DestructionHappensAtEndOfFrame) {
    Journal j;  // outlives the world, whose teardown still writes to it
    testsupport::TestWorld world;
    GameObject& o = world.runtime().createObject("Doomed");
    o.createChild("Kid");
    o.addComponent<SelfDestroyer>(j);
    // A handle is kept instead of the pointer, because the child is gone after the frame and only
    // a handle can be asked about that.
    ObjectHandle kid = o.find("Kid")->handle();
    world.frames(1);
    EXPECT_EQ(j, (Journal{"marked", "lateUpdate still runs", "onDestroy"}));
    EXPECT_EQ(world.runtime().rootCount(), 0u);
    EXPECT_FALSE(kid) << "children go with their parent";
}

TEST(Lifecycle, DestroyedComponentLeavesObject) {
    Journal j;  // outlives the world, whose teardown still writes to it
    testsupport::TestWorld world;
    GameObject& o = world.runtime().createObject("O");
    Probe& p = o.addComponent<Probe>(j, "p");
    destroy(p);
    // The component stays attached until the frame ends, so lookups still return it after
    // destroy().
    EXPECT_EQ(o.getComponent<Probe>(), &p);
    world.frames(1);
    EXPECT_EQ(o.getComponent<Probe>(), nullptr);
    // The filter "p:onD" matches both onDisable and onDestroy, so this checks their order as well:
    // disabling comes first.
    EXPECT_EQ(only(j, "p:onD"), (Journal{"p:onDisable", "p:onDestroy"}));
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        Journal* j;
        bool done = false;
        void update() override {
            if (done) return;
            done = true;
            // The new object wakes inside this call, but its start and both updates wait a frame,
            // even though lateUpdate of the current frame is still to come.
            runtime().createObject("New").addComponent<Probe>(*j, "n");
        }
    };
    Journal j;  // outlives the world, whose teardown still writes to it
    testsupport::TestWorld world;
    world.runtime().createObject("S").addComponent<Spawner>().j = &j;
    world.frames(1);
    EXPECT_EQ(j, (Journal{"n:awake", "n:onEnable"}));
    world.frames(1);
    EXPECT_EQ(j, (Journal{"n:awake", "n:onEnable", "n:start", "n:update", "n:lateUpdate"}));
}

TEST(Lifecycle, ExceptionInHookIsLoggedAndFrameGoesOn) {
    struct Thrower : Component {
        void update() override { throw std::runtime_error("boom"); }
    };
    Journal j;  // outlives the world, whose teardown still writes to it
    testsupport::TestWorld world;
    world.runtime().createObject("T").addComponent<Thrower>();
    world.runtime().createObject("P").addComponent<Probe>(j, "p");
    // The exception must not leave the frame, and the probe on the other object must still get its
    // one update.
    EXPECT_NO_THROW(world.frames(1));
    EXPECT_EQ(only(j, "p:update").size(), 1u);
}

// Spawns a new object with a live component while being destroyed (a death effect).
class SpawnsOnDestroy : public Component {
public:
    Journal* j = nullptr;
    void onDestroy() override {
        // Two cases at once: a new root, which is independent of the dying object, and a child
        // below it, which shares its fate.
        GameObject& effect = runtime().createObject("DeathEffect");
        effect.addComponent<Probe>(*j, "effect");
        gameObject().createChild("LateChild").addComponent<Probe>(*j, "late");
    }
};

TEST(Lifecycle, ObjectsCreatedDuringDestructionAreHandled) {
    Journal j;
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    rt.scenes().registerScene("Empty", 0, [](Scene&) {});
    GameObject& a = rt.createObject("A");
    a.addComponent<SpawnsOnDestroy>().j = &j;
    destroy(a);
    world.frames(1);
    EXPECT_NE(find("DeathEffect"), nullptr) << "a new root survives the destruction that made it";
    EXPECT_EQ(only(j, "late:onDestroy").size(), 1u) << "a child added to a dying object dies with it";
    world.frames(1);
    EXPECT_EQ(only(j, "effect:update").size(), 1u);

    GameObject& b = rt.createObject("B");
    b.addComponent<SpawnsOnDestroy>().j = &j;
    // DeathEffect from the first part is still alive here, and B's onDestroy creates another root
    // during the switch. Both must be gone for the count to reach 0.
    loadScene("Empty");
    world.frames(2);
    EXPECT_EQ(rt.rootCount(), 0u) << "a scene switch also removes what the old scene's hooks created";
}

// The world ends in an inner block so that the journal can be read after teardown. No frame runs,
// so onDestroy must come from the teardown itself.
TEST(Lifecycle, RuntimeTeardownCallsOnDestroy) {
    Journal j;
    {
        testsupport::TestWorld world;
        world.runtime().createObject("O").addComponent<Probe>(j, "p");
    }
    EXPECT_EQ(j.back(), "p:onDestroy");
}

}  // namespace
