/*
 * Checks what a handle answers as its object lives, is destroyed, has its slot reused or loses its
 * whole runtime. A handle is resolved on each use through get() or a bool test, so a dead target
 * gives null instead of a dangling pointer. Destruction is deferred, which is why the tests step a
 * frame before expecting a stale handle.
 */
#include "engine/core/Handle.h"

#include <gtest/gtest.h>

#include "support/TestWorld.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

class Marker : public Component {};

TEST(Handle, EmptyHandleResolvesToNothing) {
    ObjectHandle h;
    EXPECT_TRUE(h.empty());
    EXPECT_FALSE(h);
    EXPECT_EQ(h.get(), nullptr);
}

TEST(Handle, StaysValidUntilEndOfFrameThenGoesStale) {
    testsupport::TestWorld world;
    GameObject& o = world.runtime().createObject("Target");
    ObjectHandle h = o.handle();
    Handle<Marker> mh = &o.addComponent<Marker>();
    destroy(o);
    EXPECT_EQ(h.get(), &o) << "destruction waits for the end of the frame";
    world.frames(1);
    EXPECT_FALSE(h);
    EXPECT_FALSE(mh);
    EXPECT_FALSE(h.empty()) << "a stale handle is not an empty one";
}

TEST(Handle, ReusedSlotDoesNotRevive) {
    testsupport::TestWorld world;
    ObjectHandle old = world.runtime().createObject("First").handle();
    destroy(*old.get());
    world.frames(1);
    // New objects may reuse the freed slot; the old handle's generation no longer matches.
    std::vector<ObjectHandle> fresh;
    // Eight objects are made so that at least one is likely to land in the freed slot; the index
    // comparison below proves that one did.
    for (int i = 0; i < 8; ++i) fresh.push_back(world.runtime().createObject("N").handle());
    EXPECT_EQ(old.get(), nullptr);
    bool reused = false;
    for (auto& f : fresh) reused |= f.index() == old.index();
    EXPECT_TRUE(reused) << "the registry reuses slots";
}

TEST(Handle, DerivedConvertsToBase) {
    testsupport::TestWorld world;
    GameObject& o = world.runtime().createObject("O");
    Marker& m = o.addComponent<Marker>();
    Handle<Marker> hm = &m;
    Handle<Component> hc = hm;
    // The converted handle resolves to the same component and equals the one the component hands
    // out itself.
    EXPECT_EQ(hc.get(), &m);
    EXPECT_TRUE(hc == m.handle());
}

TEST(Handle, OutlivesItsRuntime) {
    ObjectHandle h;
    {
        // The inner block destroys the world while the handle lives on.
        testsupport::TestWorld world;
        h = world.runtime().createObject("O").handle();
        EXPECT_TRUE(h);
    }
    EXPECT_EQ(h.get(), nullptr);
}

}  // namespace
