/*
 * Runs the minimap in a simulated world and checks marker timing and placement, arrow rotation,
 * and what happens when objects go away. The fixture builds the map hierarchy, a tagged player and
 * enemies carrying markers; the tests then advance the clock and read the resulting UI rectangles.
 * No test connects the parts by hand, so the controller, the markers and the player have to find
 * one another while the world runs. Objects that may disappear are watched through handles instead
 * of references.
 */
#include "play/MapCanvasController.h"
#include "play/MapMarker.h"

#include <gtest/gtest.h>

#include "support/TestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"

namespace {

using forgeon::play::InnerMap;
using forgeon::play::MapArrow;
using forgeon::play::MapCanvasController;
using forgeon::play::MapMarker;
using forgeon::play::MarkerGroup;

class MinimapTest : public ::testing::Test {
protected:

    // A 100 x 100 map (radius 50) with its parts, a player at the origin facing north.
    MapCanvasController& buildMap(engine::GameObject* canvas = nullptr) {
        engine::Runtime& rt = world.runtime();
        if (!canvas) {
            canvas = &rt.createObject("CanvasPlayGame");
            canvas->addComponent<engine::Canvas>();
            canvas->addComponent<engine::RectTransform>();
        }
        auto& root = rt.createObject("MiniMap", canvas);
        root.addComponent<engine::RectTransform>().sizeDelta = {120, 120};
        // The controller is added before its inner map, marker group and arrow exist, so it can
        // only pick them up after this function has built them.
        auto& controller = root.addComponent<MapCanvasController>();
        auto& inner = rt.createObject("InnerMap", &root);
        inner.addComponent<engine::RectTransform>().sizeDelta = {100, 100};
        inner.addComponent<InnerMap>();
        auto& group = rt.createObject("MarkerGroup", &inner);
        group.addComponent<engine::RectTransform>();
        group.addComponent<MarkerGroup>();
        auto& arrow = rt.createObject("MapArrow", &root);
        arrow.addComponent<engine::RectTransform>();
        arrow.addComponent<MapArrow>();
        return controller;
    }
    engine::GameObject& addPlayer() {
        auto& player = world.runtime().createObject("Player");
        player.setTag("Player");
        return player;
    }
    MapMarker& addMarker(engine::Vec3 at) {
        auto& enemy = world.runtime().createObject("Enemy");
        enemy.transform.position = at;
        auto& marker = enemy.addComponent<MapMarker>();
        // A size of 6 keeps the marker's centre 3 units inside the edge, which puts the rim at 50
        // - 3 = 47.
        marker.markerSize = 6;
        return marker;
    }
    engine::RectTransform* imageRect(MapMarker& m) {
        auto* image = m.markerImage.get();
        // Null until the marker has created its image, so callers assert markerImage before using
        // the result.
        return image ? image->gameObject().getComponent<engine::RectTransform>() : nullptr;
    }

    testsupport::TestWorld world;
};

TEST_F(MinimapTest, MarkerWaitsFiveSecondsThenShowsAtItsRadarPlace) {
    auto& controller = buildMap();
    addPlayer();
    auto& near = addMarker({0, 3, 5});
    auto& far = addMarker({12, 0, 0});
    // The two steps add up to 5.5 seconds, one half-second on either side of the 5 second wait.
    world.seconds(4.5);
    EXPECT_FALSE(near.markerImage) << "markers are inactive for their first 5 seconds";
    world.seconds(1.0);
    EXPECT_FLOAT_EQ(controller.innerMapRadius, 50);
    ASSERT_TRUE(near.markerImage);
    EXPECT_EQ(&near.markerImage->gameObject().parent()->getComponent<MarkerGroup>()->gameObject(),
              &controller.markerGroup->gameObject());
    EXPECT_TRUE(near.isVisible());
    EXPECT_NEAR(imageRect(near)->anchoredPosition.x, 0, 1e-4f);
    // The marker is 5 m north on a 10 m radar, so it sits at 5 / 10 * 47 = 23.5; its height of 3
    // does not count.
    EXPECT_NEAR(imageRect(near)->anchoredPosition.y, 23.5f, 1e-4f);  // halfway to the rim at 47
    ASSERT_TRUE(far.markerImage);
    EXPECT_FALSE(far.isVisible()) << "12 m is beyond the 10 m radar";
}

TEST_F(MinimapTest, ArrowTurnsAgainstThePlayersHeading) {
    auto& controller = buildMap();
    auto& player = addPlayer();
    player.transform.rotation = engine::Quat::euler(0, 90, 0);
    world.seconds(2.5);
    EXPECT_NEAR(controller.mapArrow->rect()->rotation, -90, 1e-3f);
    controller.rotateMap = true;
    world.frames(1);
    // With rotateMap on, the map takes over the turn: it goes to +90 and the arrow returns to 0,
    // where before the arrow alone stood at -90.
    EXPECT_NEAR(controller.mapRect->rotation, 90, 1e-3f);
    EXPECT_NEAR(controller.mapArrow->rect()->rotation, 0, 1e-3f);
}

TEST_F(MinimapTest, TwoControllersLeaveMarkersWithoutAMap) {
    buildMap();
    buildMap();
    addPlayer();
    auto& marker = addMarker({0, 0, 2});
    // The handle is taken while the marker still exists, because the reference cannot be used once
    // the object has been removed.
    engine::ObjectHandle markerObject = &marker.gameObject();
    world.seconds(5.5);
    // With two controllers in the world neither one is chosen, so Instance() gives null and the
    // marker has no map to join.
    EXPECT_EQ(MapCanvasController::Instance(), nullptr);
    EXPECT_FALSE(markerObject) << "a marker without a controller removes its object";
}

TEST_F(MinimapTest, RemovingTheMarkerRemovesItsImage) {
    buildMap();
    addPlayer();
    auto& marker = addMarker({0, 0, 2});
    world.seconds(5.5);
    ASSERT_TRUE(marker.markerImage);
    // The image lives under the marker group and not under the enemy, so destroying the enemy does
    // not take it along as a child; the marker has to remove it.
    engine::ObjectHandle image = &marker.markerImage->gameObject();
    world.runtime().destroy(marker.gameObject());
    world.frames(2);
    EXPECT_FALSE(image);
}

}  // namespace
