/*
 * Checks what cameras see and how renderers learn of it. The camera tests call seesSphere directly
 * with spheres around the edges of the view. The visibility tests place or switch objects, run a
 * frame so that visibility is worked out again, and then read isVisible(), the renderer list or
 * the journal of callbacks. The last test shows that render settings are kept per runtime.
 */
#include <gtest/gtest.h>

#include "../Probe.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSettings.h"
#include "support/TestWorld.h"

using namespace engine;
using enginetest::Journal;

namespace {

TEST(Camera, FrustumTest) {
    testsupport::TestWorld world;
    Camera& cam = world.runtime().createObject("Main Camera").addComponent<Camera>();
    cam.fieldOfView = 60;
    cam.aspect = 1;
    cam.farClipPlane = 100;
    struct Case {
        const char* what;
        Vec3 centre;
        float radius;
        bool seen;
    };
    // With 60 degrees and aspect 1, the view at depth 10 reaches 10 * tan(30°) = 5.77 to each
    // side. A sphere counts as seen if part of it is inside: at x = 6 the centre is about 0.2
    // beyond the side plane, less than the radius 0.5. Likewise 100.4 - 0.5 lies before the far
    // plane at 100, and 101 - 0.5 does not.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 0.5f, true},
        {"behind", {0, 0, -10}, 0.5f, false},
        {"beyond far plane", {0, 0, 101}, 0.5f, false},
        {"touching far plane", {0, 0, 100.4f}, 0.5f, true},
        {"off to the side", {20, 0, 10}, 0.5f, false},
        {"just inside the side", {5.5f, 0, 10}, 0.1f, true},
        {"overlapping the side", {6.0f, 0, 10}, 0.5f, true},
        {"above", {0, 8, 10}, 0.5f, false},
    };
    for (const auto& c : cases) EXPECT_EQ(cam.seesSphere(c.centre, c.radius), c.seen) << c.what;
    cam.gameObject().transform.rotation = Quat::euler(0, 180, 0);
    EXPECT_TRUE(cam.seesSphere({0, 0, -10}, 0.5f)) << "turned around";
}

// With no aspect of its own a camera sees as wide as the screen is drawn: a wide window shows
// what a square one does not.
TEST(Camera, FollowsTheScreenAspectUnlessGivenOne) {
    testsupport::TestWorld world;
    Camera& cam = world.runtime().createObject("Main Camera").addComponent<Camera>();
    cam.fieldOfView = 60;
    // The field of view is vertical, so the aspect widens only the sides: at depth 10 the half
    // width is 11.5 for aspect 2 and 5.77 for aspect 1, and x = 9 lies between them.
    const Vec3 wideSide{9.0f, 0, 10};
    world.runtime().platform().setScreenSize(2000, 1000);
    EXPECT_FLOAT_EQ(cam.viewAspect(), 2.0f);
    EXPECT_TRUE(cam.seesSphere(wideSide, 0.1f));
    world.runtime().platform().setScreenSize(1000, 1000);
    EXPECT_FLOAT_EQ(cam.viewAspect(), 1.0f);
    EXPECT_FALSE(cam.seesSphere(wideSide, 0.1f));
    cam.aspect = 2.0f;
    world.runtime().platform().setScreenSize(1000, 1000);
    EXPECT_TRUE(cam.seesSphere(wideSide, 0.1f)) << "its own aspect wins";
}

// Removal is cheap (a slot is emptied, the list closed up later), yet the list still holds
// exactly the enabled renderers in the order they were enabled, whatever came and went.
TEST(Visibility, RenderersComeAndGoKeepingTheirOrder) {
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    rt.createObject("Cam").addComponent<Camera>();
    std::vector<MeshRenderer*> meshes;
    for (int i = 0; i < 6; ++i) {
        GameObject& o = rt.createObject("M" + std::to_string(i));
        o.transform.position = {0, 0, 10};
        meshes.push_back(&o.addComponent<MeshRenderer>());
    }
    world.frames(1);
    meshes[1]->setEnabled(false);
    meshes[4]->setEnabled(false);
    // The pointer in meshes[2] must not be used from here on, as its object is going away.
    rt.destroy(meshes[2]->gameObject());
    world.frames(1);
    meshes[1]->setEnabled(true);  // back at the end
    std::vector<std::string> names;
    // Read before the next frame, so the list must already be in order right after enabling and
    // must hold no emptied slots.
    for (MeshRenderer* m : rt.visibility().renderers()) names.push_back(m->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"M0", "M3", "M5", "M1"}));
    world.frames(1);
    for (MeshRenderer* m : rt.visibility().renderers()) EXPECT_TRUE(m->isVisible()) << m->gameObject().name();
    // It was visible in the first frame, so being disabled has to clear the flag.
    EXPECT_FALSE(meshes[4]->isVisible());
}

TEST(Visibility, LeavingEveryCameraViewCallsOnBecameInvisible) {
    // Declared before the world, so it is destroyed after it and outlives the probe that writes to
    // it.
    Journal j;
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    Camera& cam = rt.createObject("Cam").addComponent<Camera>();
    GameObject& enemy = rt.createObject("Enemy");
    enemy.transform.position = {0, 0, 10};
    MeshRenderer& mesh = enemy.addComponent<MeshRenderer>();
    enemy.addComponent<enginetest::Probe>(j, "e");
    // Drops what the probe noted while it was being added, leaving only what the frames cause.
    j.clear();
    world.frames(1);
    EXPECT_TRUE(mesh.isVisible());
    enemy.transform.position = {0, 0, -10};
    world.frames(1);
    EXPECT_FALSE(mesh.isVisible());
    // Coming into view in the first frame left no entry under this prefix; only the leaving did.
    EXPECT_EQ(enginetest::only(j, "e:onBecame"), (Journal{"e:onBecameInvisible"}));
    world.frames(2);
    EXPECT_EQ(enginetest::only(j, "e:onBecame").size(), 1u) << "once per leaving";
    enemy.transform.position = {0, 0, 10};
    world.frames(1);
    // The enemy is back in front of the camera, so this second leaving comes from the camera being
    // switched off, not from any movement.
    cam.setEnabled(false);
    world.frames(1);
    EXPECT_EQ(enginetest::only(j, "e:onBecame").size(), 2u) << "no enabled camera sees it";
}

TEST(RenderSettings, BelongToTheRuntime) {
    testsupport::TestWorld world;
    // The free function reaches the settings of the current runtime, here that of `world`. The
    // second world is created while the first still exists and must start with defaults, not with
    // the fog set here.
    renderSettings().skyMaterial = "Skybox_Desert";
    renderSettings().fog = true;
    EXPECT_EQ(world.runtime().renderSettings().skyMaterial, "Skybox_Desert");
    testsupport::TestWorld other;
    EXPECT_FALSE(other.runtime().renderSettings().fog);
}

}  // namespace
