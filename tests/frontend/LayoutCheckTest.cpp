/*
 * Builds small canvases, lets checkLayout look at them and compares the problems it reports with a
 * table of expected message beginnings. The fixture keeps one runtime, renderer and canvas for the
 * whole table, so each case empties the canvas before building its own widgets. A step of the
 * runtime comes between building and checking.
 */
#include "frontend/Frontend.h"

#include "engine/core/Runtime.h"
#include "engine/ui/UiBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace frontend {
namespace {

namespace ui = engine::ui;

// The layout check over a real headless renderer, so texts are measured with the fonts that draw them.
class LayoutCheckTest : public ::testing::Test {
public:
    // Without GL the skip leaves canvas_ null; a skip in SetUp also keeps the test body from
    // running, so nothing dereferences it.
    void SetUp() override {
        unsetenv("DISPLAY");
        headless_ = std::make_unique<HeadlessRenderer>(rt_);
        if (!headless_->hasGl()) GTEST_SKIP() << "no surfaceless EGL on this machine";
        canvas_ = &ui::canvas(rt_, "Canvas");
    }
    // A check that returns no value is recorded as a failure, yet an empty list still goes back so
    // the caller can carry on.
    std::vector<std::string> problems() {
        rt_.step();
        auto found = checkLayout();
        EXPECT_TRUE(found.has_value());
        return found.value_or(std::vector<std::string>{});
    }
    engine::Label& label(const char* name, ui::Place place, std::string text, int size = 18) {
        return ui::label(*canvas_, name, place, std::move(text), size);
    }

    // Members are destroyed in reverse order, so the renderer goes before the runtime it was built
    // on.
    engine::Runtime rt_;
    std::unique_ptr<HeadlessRenderer> headless_;
    engine::GameObject* canvas_ = nullptr;
};

TEST_F(LayoutCheckTest, FindsCutAndOverlappingTextsAndNothingElse) {
    struct Case {
        const char* what;
        std::function<void(LayoutCheckTest&)> build;
        std::vector<std::string> expectedStarts;  // each problem begins with one of these, in order
    };
    const Case cases[] = {
        {"a caption that fits", [](LayoutCheckTest& t) { t.label("TextFits", ui::Place::topLeft(10, 10, 300, 30), "Settings"); }, {}},
        {"a caption wider than its button",
         [](LayoutCheckTest& t) {
             ui::button(*t.canvas_, "ButtonBack", ui::Place::topLeft(10, 10, 60, 40), "Zurück zum Hauptmenü");
         },
         {"ButtonBack/Text \"Zurück zum Hauptmenü\" is cut at its edge"}},
        {"wrapped lines taller than the label",
         [](LayoutCheckTest& t) {
             t.label("TextLong", ui::Place::topLeft(10, 10, 120, 30),
                     "Нажмите, чтобы выбрать врага для этой позиции");
         },
         {"Canvas/TextLong \"Нажмите"}},
        {"two labels whose texts run into each other",
         [](LayoutCheckTest& t) {
             // Thirteen full-width characters at size 18 need about 234 units, far more than the
             // 110 between the two left edges.
             t.label("TextLeft", ui::Place::topLeft(10, 10, 400, 30), "创建一个新的关卡并选择环境");
             t.label("TextRight", ui::Place::topLeft(120, 10, 300, 30), "Ebene");
         },
         {"Canvas/TextRight \"Ebene\" overlaps Canvas/TextLeft"}},
        {"wide boxes whose short texts keep apart",
         [](LayoutCheckTest& t) {
             // The boxes overlap from x 200 to 410; no problem is expected, because the drawn
             // texts count and not their boxes.
             t.label("TextLeft", ui::Place::topLeft(10, 10, 400, 30), "Level");
             t.label("TextRight", ui::Place::topLeft(200, 10, 300, 30), "Game");
         },
         {}},
        {"a text covered by an opaque panel opened above it",
         [](LayoutCheckTest& t) {
             t.label("TextBelow", ui::Place::topLeft(10, 10, 300, 30), "Create Level");
             // The panel is added after TextBelow and spans its whole box, so TextAbove at the
             // same spot must not count as an overlap.
             engine::GameObject& p = ui::panel(*t.canvas_, "PanelAbove", ui::Place::topLeft(0, 0, 400, 200), engine::Color::white());
             ui::label(p, "TextAbove", ui::Place::topLeft(10, 10, 300, 30), "Settings");
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counting down keeps the remaining indices valid even if a destroyed child leaves the
        // list at once.
        for (std::size_t i = canvas_->childCount(); i-- > 0;) engine::destroy(canvas_->child(i));
        rt_.step();
        c.build(*this);
        const std::vector<std::string> found = problems();
        // The sizes must match before the loop below indexes both lists with the same i.
        ASSERT_EQ(found.size(), c.expectedStarts.size()) << (found.empty() ? "" : found.front());
        for (std::size_t i = 0; i < found.size(); ++i)
            EXPECT_EQ(found[i].rfind(c.expectedStarts[i], 0), 0u) << found[i];
    }
}

}  // namespace
}  // namespace frontend
