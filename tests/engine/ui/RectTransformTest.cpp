/*
 * Checks where interface rectangles end up, which object a press lands on and how layouts arrange
 * their children. Each world-based test builds a small tree in a fresh TestWorld and compares it
 * with figures worked out by hand. Expected rectangles live in a 1280 by 720 reference space whose
 * origin is the bottom-left corner with y upwards, while topLeft places count down from the
 * parent's top edge. Rows in scroll views are read only after a frame has run; the grid is
 * arranged by a direct layoutNow call.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UiBuilder.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Compares field by field within 0.001, so a failure shows which of the four is off; what names
// the case.
void expectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

TEST(RectTransform, PlacesInTheReferenceScreen) {
    testsupport::TestWorld world;
    GameObject& canvas = ui::canvas(world.runtime(), "Canvas");
    struct Case {
        const char* what;
        ui::Place place;
        Rect expected;
    };
    // center offsets are taken from the parent's centre with y upwards: (100, -50) at 200 by 100
    // gives x = 640 + 100 - 100 = 640 and y = 360 - 50 - 50 = 260. topLeft (10, 20) at height 50
    // gives y = 720 - 20 - 50 = 650. bottomBand(40, 5) stays 5 units off the left, right and
    // bottom edges, hence the width 1270.
    const Case cases[] = {
        {"centre", ui::Place::center(0, 0, 200, 100), {540, 310, 200, 100}},
        {"centre offset", ui::Place::center(100, -50, 200, 100), {640, 260, 200, 100}},
        {"top-left", ui::Place::topLeft(10, 20, 100, 50), {10, 650, 100, 50}},
        {"fill with margin", ui::Place::fill(10), {10, 10, 1260, 700}},
        {"top band", ui::Place::topBand(60), {0, 660, 1280, 60}},
        {"bottom band", ui::Place::bottomBand(40, 5), {5, 5, 1270, 40}},
    };
    for (const auto& c : cases) {
        GameObject& o = ui::panel(canvas, c.what, c.place);
        expectRect(o.getComponent<RectTransform>()->worldRect(), c.expected, c.what);
    }
}

TEST(RectTransform, NestedRectanglesAndRotatedCorners) {
    testsupport::TestWorld world;
    GameObject& canvas = ui::canvas(world.runtime(), "Canvas");
    GameObject& panel = ui::panel(canvas, "Panel", ui::Place::center(0, 0, 400, 200));
    // The panel spans 440..840 by 260..460, so a 50 high child at its top-left has its lower edge
    // at 460 - 50 = 410.
    GameObject& inner = ui::panel(panel, "Inner", ui::Place::topLeft(0, 0, 100, 50));
    auto* rt = inner.getComponent<RectTransform>();
    expectRect(rt->worldRect(), {440, 410, 100, 50}, "inner");
    panel.getComponent<RectTransform>()->rotation = 90;  // about the panel's centre (640, 360)
    // A positive rotation turns counter-clockwise, taking an offset (x, y) from the centre to (-y,
    // x): here (-200, 50) becomes (-50, -200). The child's corners must follow although only the
    // parent was turned.
    auto c = rt->worldCorners();
    // The inner lower-left (440, 410) turns to (590, 160).
    EXPECT_NEAR(c[0].x, 590, 1e-3);
    EXPECT_NEAR(c[0].y, 160, 1e-3);
    // The inner panel's centre, (490, 435) before the turn, lands exactly here.
    EXPECT_TRUE(rt->containsPoint({565, 210}));
    EXPECT_FALSE(rt->containsPoint({450, 420})) << "the unrotated place is empty now";
}

TEST(PointerHitTest, TopMostActiveControlWins) {
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    GameObject& back = ui::canvas(rt, "Back", 0);
    GameObject& front = ui::canvas(rt, "Front", 5);
    Button& under = ui::button(back, "Under", ui::Place::center(0, 0, 200, 200));
    // The popup covers 590..690 by 310..410, inside the 540..740 by 260..460 of the button below,
    // so (640, 360) lies in both and (700, 420) only in the button.
    GameObject& panel = ui::panel(front, "Popup", ui::Place::center(0, 0, 100, 100), Color{0, 0, 0, 1});
    Button& first = ui::button(back, "First", ui::Place::center(400, 0, 100, 100));
    Button& second = ui::button(back, "Second", ui::Place::center(420, 0, 100, 100));
    EXPECT_EQ(hitTest(rt, {640, 360}), &panel) << "the higher sort order draws above";
    EXPECT_EQ(hitTest(rt, {700, 420}), &under.gameObject())
        << "outside the popup the button is hit (its caption does not catch presses)";
    // First spans x 990..1090 and Second 1010..1110; 1030 is in the overlap, so sibling order
    // decides.
    EXPECT_EQ(hitTest(rt, {1030, 360}), &second.gameObject()) << "a later sibling draws above";
    panel.setActive(false);
    EXPECT_EQ(hitTest(rt, {640, 360}), &under.gameObject());
    EXPECT_EQ(hitTest(rt, {5, 5}), nullptr);
    (void)first;
}

TEST(PointerHitTest, RowsScrolledOutOfTheViewportCatchNothing) {
    testsupport::TestWorld world;
    GameObject& canvas = ui::canvas(world.runtime(), "Canvas");
    ScrollRect& view = ui::scrollView(canvas, "List", ui::Place::topLeft(0, 0, 300, 100), 0);
    for (int i = 0; i < 5; ++i) ui::button(ui::contentOf(view), "Row" + std::to_string(i), ui::Place::sized(0, 40));
    world.frames(1);
    // Rows 0..4 sit at y 680, 640, 600, 560, 520; the viewport spans 620..720.
    EXPECT_EQ(hitTest(world.runtime(), {150, 700}), canvas.find("List/Viewport/Content/Row0"));
    EXPECT_EQ(hitTest(world.runtime(), {150, 580}), nullptr) << "row 2 is below the viewport";
    // Position 0 is the bottom end: five rows of 40 make 200, the view shows 100, so the content
    // rises by 100 and row 4 moves from 520 to 620.
    view.setVerticalNormalizedPosition(0);
    EXPECT_EQ(hitTest(world.runtime(), {150, 630}), canvas.find("List/Viewport/Content/Row4"));
}

TEST(PointerHitTest, WindowToReferenceSpace) {
    // Window points count from the top-left with y downwards, so y is flipped as well as halved:
    // window y 0 becomes 720 and 1440 becomes 0.
    Vec2 p = toReferenceSpace({0, 0}, {2560, 1440});
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 720);
    p = toReferenceSpace({1280, 1440}, {2560, 1440});
    EXPECT_FLOAT_EQ(p.x, 640);
    EXPECT_FLOAT_EQ(p.y, 0);
}

TEST(Layout, VerticalRowsGetRectanglesAndContentFits) {
    testsupport::TestWorld world;
    GameObject& canvas = ui::canvas(world.runtime(), "Canvas");
    ScrollRect& view = ui::scrollView(canvas, "ScrollViewLevels", ui::Place::topLeft(0, 0, 300, 100), 10);
    GameObject& content = ui::contentOf(view);
    for (int i = 0; i < 4; ++i) {
        // The width of 0 is replaced by the layout, which stretches each row to the view's 300.
        Button& row = ui::button(content, "Row" + std::to_string(i), ui::Place::sized(0, 40));
        if (i == 2) row.gameObject().addComponent<LayoutElement>().preferredHeight = 60;
    }
    content.child(3).setActive(false);
    world.frames(1);
    auto rect = [&](int i) { return content.child(i).getComponent<RectTransform>()->worldRect(); };
    // Going down from 720 with gaps of 10: 720 - 40 = 680, 680 - 10 - 40 = 630, 630 - 10 - 60 =
    // 560.
    expectRect(rect(0), {0, 680, 300, 40}, "row 0");
    expectRect(rect(1), {0, 630, 300, 40}, "row 1");
    expectRect(rect(2), {0, 560, 300, 60}, "row 2 (preferred height)");
    // 40 + 10 + 40 + 10 + 60 = 160; the hidden row adds neither height nor a gap. Scrolling to the
    // bottom then lifts the rows by 160 - 100 = 60.
    EXPECT_NEAR(content.getComponent<RectTransform>()->size().y, 160, 1e-3) << "inactive rows take no place";
    view.setVerticalNormalizedPosition(0);  // scrolled to the bottom
    expectRect(rect(0), {0, 740, 300, 40}, "row 0 scrolled");
}

TEST(Layout, GridFillsRowsFromTopLeft) {
    testsupport::TestWorld world;
    GameObject& canvas = ui::canvas(world.runtime(), "Canvas");
    GameObject& grid = ui::panel(canvas, "Grid", ui::Place::topLeft(0, 0, 250, 400));
    auto& g = grid.addComponent<GridLayoutGroup>();
    // Two columns take 100 + 10 + 100 = 210 of the 250 available; a third would need 320. The cell
    // size also replaces the 1 by 1 the children are created with.
    g.cellSize = {100, 50};
    g.cellSpacing = {10, 5};
    for (int i = 0; i < 5; ++i) ui::panel(grid, "Cell" + std::to_string(i), ui::Place::sized(1, 1));
    g.layoutNow();
    auto rect = [&](int i) { return grid.child(i).getComponent<RectTransform>()->worldRect(); };
    expectRect(rect(0), {0, 670, 100, 50}, "cell 0");
    expectRect(rect(1), {110, 670, 100, 50}, "cell 1");
    expectRect(rect(2), {0, 615, 100, 50}, "cell 2 starts row 2 (two columns fit)");
    expectRect(rect(4), {0, 560, 100, 50}, "cell 4");
}

}  // namespace
