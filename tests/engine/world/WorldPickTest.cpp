// Presses in the 3D world: the ray through a point of the screen, what it meets first, and the
// press path that falls back to the world only where no control is.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/PointerEvent.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UiBuilder.h"
#include "engine/world/WorldPick.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Counts the clicks that reach its object.
class ClickCounter : public Component {
public:
    int clicks = 0;
    void onPointerClick(PointerEvent&) override { ++clicks; }
    bool handlesPointerEvents() const override { return true; }
};

// Gives each test a world with one camera of 60 degrees, left at its starting position unless the
// test moves it.
class WorldPick : public ::testing::Test {
protected:
    testsupport::TestWorld world;
    Camera* camera = nullptr;

    void SetUp() override {
        camera = &world.runtime().createObject("Eye").addComponent<Camera>();
        camera->fieldOfView = 60;
        world.frames(1);
    }
    // Makes an object that can be picked as a sphere of the given radius and that counts its
    // clicks. The world keeps the object; the caller gets a reference.
    GameObject& target(const std::string& name, Vec3 at, float radius = 1.0f) {
        GameObject& o = world.runtime().createObject(name);
        o.transform.position = at;
        o.addComponent<WorldPickable>().radius = radius;
        o.addComponent<ClickCounter>();
        return o;
    }
    // Where a world point shows, in reference units. A point that does not project fails the test
    // but yields a zero vector, so the test goes on without reading an empty optional.
    Vec2 seen(Vec3 at) {
        auto p = projectToReference(*camera, at);
        EXPECT_TRUE(p);
        return p.value_or(Vec2{});
    }
};

TEST_F(WorldPick, OnAWideScreenTheLayoutIsCentredAndThePictureFillsTheScreen) {
    world.runtime().platform().setScreenSize(1600, 600);  // the layout: scale 600/720, 266.7 px bars
    camera->gameObject().transform.position = {0, 0, 0};
    camera->gameObject().transform.rotation = Quat::identity();
    // A point straight ahead at any depth must show in the middle, whatever the screen's shape.
    const Vec2 middle = seen({0, 0, 10});
    EXPECT_NEAR(middle.x, 640, 0.01f) << "the middle of the picture is the middle of the layout";
    EXPECT_NEAR(middle.y, 360, 0.01f);
    // The screen's right edge lies beyond the layout's: (1600 - 266.7) / 0.833 reference units.
    const float tanH = std::tan(30.0f * kDegToRad) * 1600.0f / 600.0f;
    // The 60 degrees are vertical, so half the picture's height at depth 10 is 10 * tan(30) = 5.77
    // and half its width 5.77 * 1600 / 600 = 15.4. That point lands on reference x = 1333.3 /
    // 0.8333 = 1600, which is 320 past the layout's right edge.
    const Vec2 edge = seen({tanH * 10, 0, 10});
    EXPECT_NEAR(edge.x, (1600 - (1600 - 1280 * 600.0f / 720) / 2) / (600.0f / 720), 0.5f);
    const Ray ray = rayThrough(*camera, edge);
    // The dot product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(Vec3::dot(ray.direction, Vec3{tanH * 10, 0, 10}.normalized()), 1.0f, 1e-5f);
    EXPECT_NEAR(toReferenceSpace({800, 300}, {1600, 600}).x, 640, 0.01f);
    // (300 - 266.7) / 0.8333 = 40, and y counts up from the bottom: (600 - 550) / 0.8333 = 60.
    EXPECT_NEAR(toReferenceSpace({300, 550}, {1600, 600}).x, 40, 0.01f) << "a press beside the bar maps back";
    EXPECT_NEAR(toReferenceSpace({300, 550}, {1600, 600}).y, 60, 0.01f);
}

TEST_F(WorldPick, TheRayThroughAPointComesBackToWhereThatPointShows) {
    camera->gameObject().transform.position = {3, 4, -5};
    camera->gameObject().transform.rotation = Quat::euler(20, 150, 0);
    const Vec3 points[] = {{0, 0, -20}, {10, 1, -30}, {-6, 8, -12}};
    // A round trip from world to screen and back to a ray; a turned and shifted camera exposes a
    // mix-up of axes or signs that a camera at the origin would hide.
    for (const Vec3& p : points) {
        const Vec2 onScreen = seen(p);
        const Ray ray = rayThrough(*camera, onScreen);
        const Vec3 toPoint = (p - ray.origin).normalized();
        EXPECT_NEAR(Vec3::dot(toPoint, ray.direction), 1.0f, 1e-4f) << p.x << "," << p.y << "," << p.z;
    }
    // One unit backwards along the view direction, where the projection must give no point at all.
    EXPECT_FALSE(projectToReference(*camera, camera->gameObject().transform.position - Quat::euler(20, 150, 0) * Vec3::forward()))
        << "behind the camera";
}

TEST_F(WorldPick, RayMeetsSpheresAheadOnly) {
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    struct Case {
        const char* what;
        Vec3 centre;
        float radius;
        float distance;  // negative: a miss
    };
    // The distance runs to the near surface: 10 - 1 = 9 straight ahead, and 10 - 0.141 = 9.859
    // when the centre is 0.99 off the ray. A miss is exactly -1, and a ray starting inside the
    // sphere reports 0.
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, 1, 9},
        {"grazed", {0.99f, 0, 10}, 1, 10 - std::sqrt(1 - 0.99f * 0.99f)},
        {"beside", {1.5f, 0, 10}, 1, -1},
        {"behind", {0, 0, -10}, 1, -1},
        {"around the origin", {0, 0, 0.5f}, 1, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(rayHitsSphere(ray, c.centre, c.radius), c.distance, 1e-3f) << c.what;
}

TEST_F(WorldPick, TheNearestActiveTargetAlongTheRayIsPicked) {
    // Far is made before Near, so taking the first match instead of the nearest would fail. Both
    // lie on the line through the screen's centre.
    GameObject& far = target("Far", {0, 0, 30}, 2);
    GameObject& near = target("Near", {0, 0, 12}, 1);
    GameObject& aside = target("Aside", {8, 0, 20}, 1);
    const Vec2 centre{640, 360};
    EXPECT_EQ(pickWorld(world.runtime(), centre), &near);
    near.setActive(false);
    EXPECT_EQ(pickWorld(world.runtime(), centre), &far) << "an inactive target is not there";
    EXPECT_EQ(pickWorld(world.runtime(), seen({8, 0, 20})), &aside);
    EXPECT_EQ(pickWorld(world.runtime(), {20, 20}), nullptr);
    camera->setEnabled(false);
    EXPECT_EQ(pickWorld(world.runtime(), centre), nullptr) << "nothing is seen without a camera";
}

TEST_F(WorldPick, APressReachesTheWorldOnlyWhereNoControlIs) {
    GameObject& marker = target("Marker", {0, 0, 12});
    // An empty canvas must not stop the press from reaching the marker.
    GameObject& canvas = ui::canvas(world.runtime(), "Canvas");
    const Vec2 atMarker = seen({0, 0, 12});
    EXPECT_EQ(pressTargetAt(world.runtime(), atMarker), &marker);
    pointerDownAt(world.runtime(), atMarker);
    pointerUpAt(world.runtime(), atMarker);
    EXPECT_EQ(marker.getComponent<ClickCounter>()->clicks, 1);
    // A control over the marker's place takes the press instead.
    Button& cover = ui::button(canvas, "Cover", ui::Place::center(0, 0, 300, 300));
    int coverClicks = 0;
    cover.onClick.addListener([&] { ++coverClicks; });
    // Shows that the marker could still be picked, so its unchanged count below is due to the
    // button taking the press.
    ASSERT_EQ(pickWorld(world.runtime(), atMarker), &marker) << "the marker still shows under the control";
    pointerDownAt(world.runtime(), atMarker);
    pointerUpAt(world.runtime(), atMarker);
    // Still the single click from before the button was added.
    EXPECT_EQ(marker.getComponent<ClickCounter>()->clicks, 1);
    EXPECT_EQ(coverClicks, 1);
}

}  // namespace
