/*
 * Checks that dragging an element puts its centre under the pointer, even inside nested parents
 * that are off-centre and have a canvas of their own. SetUp builds the chain Canvas, Frame, Inner,
 * Sticker and runs one frame before a test looks at anything. Some tests send drag events straight
 * to the sticker; another goes through window positions, where the engine must first find the
 * object under the pointer.
 */
#include "ui/image/FollowTouch.h"

#include <gtest/gtest.h>

#include "engine/ui/PointerInput.h"
#include "engine/ui/UiBuilder.h"
#include "support/TestWorld.h"

using namespace forgeon::ui;

namespace {

namespace ui = engine::ui;

class FollowTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = &ui::canvas(world.runtime(), "Canvas");
        // Nested, off-centre parents with their own canvas: the element's centre must still
        // land on the pointer.
        engine::GameObject& frame = ui::panel(*root, "Frame", ui::Place::topLeft(100, 50, 600, 400));
        inner = &ui::canvas(frame, "Inner", 2);
        engine::GameObject& element = ui::panel(*inner, "Sticker", ui::Place::center(40, -20, 80, 60),
                                                engine::Color::white());
        follow = &element.addComponent<FollowTouch>();
        sticker = &element;
        world.frames(1);
    }
    engine::Vec2 centre() const { return sticker->getComponent<engine::RectTransform>()->worldRect().center(); }

    testsupport::TestWorld world;
    engine::GameObject* root = nullptr;
    engine::GameObject* inner = nullptr;
    engine::GameObject* sticker = nullptr;
    FollowTouch* follow = nullptr;
};

TEST_F(FollowTouchTest, FindsTheCanvasOfTheRootObject) {
    // Inner is the nearest canvas above the sticker, so this tells the outermost one from the
    // closest one.
    EXPECT_EQ(follow->parentCanvasOfImageToMove.get(), root->getComponent<engine::Canvas>());
}

TEST_F(FollowTouchTest, OnlyTheDragMovesTheCentreOntoThePointer) {
    const engine::Vec2 before = centre();
    // The drag begins far from the sticker, so a component that already reacted to the start would
    // visibly jump.
    engine::beginDrag(*sticker, {900, 650});
    EXPECT_FLOAT_EQ(centre().x, before.x);
    EXPECT_FLOAT_EQ(centre().y, before.y);
    // The last point is 5 units from the left edge, closer than half the sticker's width of 80, so
    // the centre must follow even where the sticker hangs over the edge.
    const engine::Vec2 points[] = {{300, 200}, {1000, 600}, {5, 700}};
    for (engine::Vec2 p : points) {
        engine::drag(*sticker, p);
        EXPECT_NEAR(centre().x, p.x, 1e-3) << p.x << "," << p.y;
        EXPECT_NEAR(centre().y, p.y, 1e-3) << p.x << "," << p.y;
    }
    // The end position is ignored: the centre stays at the last dragged point, (5, 700), and does
    // not go to (20, 20).
    engine::endDrag(*sticker, {20, 20});
    EXPECT_NEAR(centre().x, 5, 1e-3);
    EXPECT_NEAR(centre().y, 700, 1e-3);
}

TEST_F(FollowTouchTest, AWindowDragThroughThePointerPathMovesIt) {
    const engine::Vec2 start = centre();
    engine::Runtime& rt = world.runtime();
    // The press has to hit the sticker and not a panel or canvas behind it, or the moves below
    // would drag nothing.
    ASSERT_EQ(engine::pointerDownAt(rt, start), sticker);
    engine::pointerMoveAt(rt, {start.x + 120, start.y - 80});
    engine::pointerMoveAt(rt, {640, 360});
    engine::pointerUpAt(rt, {640, 360});
    EXPECT_NEAR(centre().x, 640, 1e-3);
    EXPECT_NEAR(centre().y, 360, 1e-3);
}

}  // namespace
