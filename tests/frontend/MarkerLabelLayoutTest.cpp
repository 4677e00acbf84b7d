// Where spawn-marker labels go and how they fade: no GL needed, the layout is plain numbers.
#include "frontend/MarkerLabelLayout.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

// Stands in for font measuring with half the font size per byte: "Pos 3" at size 20 is 5 * 20 *
// 0.5 = 50 wide.
float fixedWidth(std::string_view text, float size) { return static_cast<float>(text.size()) * size * 0.5f; }

class MarkerLabels : public ::testing::Test {
protected:
    SceneFrame scene;
    UiFrame out;
    // The camera stands at z = 20 and looks toward negative z, slightly down, so a smaller z means
    // a marker farther away.
    void SetUp() override {
        scene.camera.position = {0, 5, 20};
        scene.camera.forward = normalize(V3{0, -0.1f, -1});
    }
    void add(V3 at, std::string label, bool used, int slot = 0) { scene.markers.push_back({at, 0, slot, std::move(label), used}); }
    // Keeps the drawing order. The pointers lead into out.primitives, so they are stale once that
    // list is cleared or laid out again.
    std::vector<const UiPrimitive*> texts() const {
        std::vector<const UiPrimitive*> t;
        for (const UiPrimitive& p : out.primitives)
            if (p.kind == UiPrimitive::Kind::Text) t.push_back(&p);
        return t;
    }
    void layOut(const std::vector<UiRect>& covered = {}) { layOutMarkerLabels(scene, 1280, 720, covered, fixedWidth, out); }
};

TEST_F(MarkerLabels, EachLabelStandsOverItsOwnMarkerNearestOnTop) {
    // The near marker is added first, so the far-to-near order expected below cannot come from the
    // order of adding.
    add({-10, 0, 0}, "Pos 3", true);
    add({10, 0, -40}, "8", false);
    add({10, 0, -40}, "", false, 1);  // a second slot carries no label
    layOut();
    const auto t = texts();
    ASSERT_EQ(t.size(), 2u);
    // Drawn far to near: the far free one first, the near used one over it.
    EXPECT_EQ(t[0]->text, "8");
    EXPECT_EQ(t[1]->text, "Pos 3");
    EXPECT_LT(t[1]->rect.x1, 640.0f) << "the marker left of the view's middle has its label there";
    EXPECT_GT(t[0]->rect.x0, 640.0f);
}

TEST_F(MarkerLabels, FreeLabelsFadeAndShrinkWithDistanceWhileUsedOnesStayStrong) {
    struct Case {
        float z;
        bool used;
        float minAlpha, maxAlpha;
        bool shown;
    };
    // Seen from the camera at z = 20, these markers lie 10, 60 and 160 units ahead. The near one
    // must stay first, since its font size is what the farther free label is compared with.
    const Case cases[] = {
        {10, false, 0.95f, 1.0f, true},  {-40, false, 0.3f, 0.7f, true}, {-140, false, 0, 0, false},
        {-140, true, 0.9f, 1.0f, true},
    };
    float nearSize = 0;
    for (const Case& c : cases) {
        // Both lists are emptied so that texts() finds only this case's label.
        scene.markers.clear();
        out.primitives.clear();
        add({0, 0, c.z}, "7", c.used);
        layOut();
        const auto t = texts();
        ASSERT_EQ(t.size(), c.shown ? 1u : 0u) << c.z;
        if (!c.shown) continue;
        EXPECT_GE(t[0]->colour.a, c.minAlpha) << c.z;
        EXPECT_LE(t[0]->colour.a, c.maxAlpha) << c.z;
        if (c.z == 10) {
            nearSize = t[0]->fontSize;
        } else if (!c.used) {
            EXPECT_LT(t[0]->fontSize, nearSize) << "farther is smaller";
        }
    }
}

TEST_F(MarkerLabels, LabelsUnderAnOpaquePanelAreLeftOut) {
    add({0, 0, 0}, "Pos 1", true);
    UiFrame ui;
    ui.fill({0, 0, 1280, 720}, {0.1f, 0.1f, 0.1f, 0.5f});  // see-through: the label shows
    layOut(coveredAreas(ui));
    EXPECT_EQ(texts().size(), 1u);
    // At alpha 0.95 this fill counts as covering, while the 0.5 one above does not; with the
    // clipped fill that makes two areas out of three fills.
    ui.fill({8, 104, 1272, 712}, {0.1f, 0.1f, 0.1f, 0.95f});
    ui.pushClip({0, 0, 100, 100});
    ui.fill({0, 0, 1280, 720}, {0, 0, 0, 1});  // clipped to a corner
    ui.popClip();
    const auto covered = coveredAreas(ui);
    ASSERT_EQ(covered.size(), 2u);
    EXPECT_EQ(covered[1].x1, 100.0f) << "a clipped fill covers only its clip";
    out.primitives.clear();
    layOut(covered);
    EXPECT_TRUE(texts().empty());
}

}  // namespace
}  // namespace frontend
