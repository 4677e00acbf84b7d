// Fingers on a touch screen: the first works the controls as the mouse's button does, without
// being a mouse to the game; a second presses, drags and lets go of its own control meanwhile.
#include "frontend/EngineUi.h"
#include "frontend/TouchFingers.h"

#include "engine/core/ClassWideState.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frontend {
namespace {

namespace ui = engine::ui;

// Writes down the pointer events an object gets, with their places (reference units, y up).
class Recorder : public engine::Component {
public:
    std::vector<std::string> events;
    bool handlesPointerEvents() const override { return true; }
    void onPointerDown(engine::PointerEvent& e) override { note("down", e); }
    void onPointerUp(engine::PointerEvent& e) override { note("up", e); }
    void onPointerClick(engine::PointerEvent& e) override { note("click", e); }
    void onBeginDrag(engine::PointerEvent& e) override { note("begin", e); }
    void onDrag(engine::PointerEvent& e) override { note("drag", e); }
    void onEndDrag(engine::PointerEvent& e) override { note("end", e); }

private:
    void note(const char* what, const engine::PointerEvent& e) {
        std::string text = what;
        if (e.hasPosition) text += " " + std::to_string(static_cast<int>(e.position.x)) + "," +
                                   std::to_string(static_cast<int>(e.position.y));
        events.push_back(text);
    }
};

class TouchFingersTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetClassWideState();
        engine::RuntimeOptions o;
        o.headless = true;
        rt_ = std::make_unique<engine::Runtime>(o);
        engine::GameObject& canvas = ui::canvas(*rt_, "Canvas");
        // Left pad: 100..300 x 400..600 (top-left origin); right button: 900..1100 x 400..600.
        left_ = &pad(canvas, "Left", 100);
        right_ = &pad(canvas, "Right", 900);
    }
    Recorder& pad(engine::GameObject& canvas, const char* name, float left) {
        engine::UiImage& img = ui::image(canvas, name, ui::Place::topLeft(left, 400, 200, 200));
        return img.gameObject().addComponent<Recorder>();
    }

    std::unique_ptr<engine::Runtime> rt_;
    EngineUi ui_;
    TouchFingers fingers_{ui_};
    Recorder* left_ = nullptr;
    Recorder* right_ = nullptr;
};

TEST_F(TouchFingersTest, TwoThumbsHoldTwoControlsAtOnceAndNeitherIsAMouse) {
    fingers_.down(*rt_, 7, 200, 500);    // the first thumb, on the left pad
    fingers_.down(*rt_, 9, 1000, 500);   // the second, on the right one
    fingers_.move(*rt_, 7, 200, 450);
    fingers_.move(*rt_, 9, 1050, 500);
    fingers_.move(*rt_, 9, 1060, 500);
    EXPECT_EQ(left_->events, (std::vector<std::string>{"down 200,220", "begin 200,270", "drag 200,270"}));
    EXPECT_EQ(right_->events,
              (std::vector<std::string>{"down 1000,220", "begin 1050,220", "drag 1050,220", "drag 1060,220"}));

    // The first thumb lets go while the second still holds its control.
    fingers_.up(*rt_, 7, 200, 450);
    EXPECT_EQ(left_->events.back(), "click 200,270");
    EXPECT_EQ(right_->events.back(), "drag 1060,220");
    fingers_.up(*rt_, 9, 1060, 500);
    EXPECT_EQ(right_->events, (std::vector<std::string>{"down 1000,220", "begin 1050,220", "drag 1050,220",
                                                        "drag 1060,220", "end 1060,220", "up 1060,220",
                                                        "click 1060,220"}));

    // Fingers press no pointer button: on a phone, a thumb on a pad must not fire.
    rt_->step(0.02);
    EXPECT_FALSE(rt_->input().getPointerButton(0));
}

TEST_F(TouchFingersTest, ASecondFingerThatSlidesOffItsControlReleasesItWithoutAClick) {
    fingers_.down(*rt_, 1, 200, 500);
    fingers_.down(*rt_, 2, 1000, 500);
    fingers_.move(*rt_, 2, 600, 100);  // off the button, onto nothing
    fingers_.up(*rt_, 2, 600, 100);
    EXPECT_EQ(right_->events,
              (std::vector<std::string>{"down 1000,220", "begin 600,620", "drag 600,620", "end 600,620", "up 600,620"}));
    // A finger that came down on nothing holds nothing and disturbs no one.
    fingers_.down(*rt_, 3, 640, 100);
    fingers_.move(*rt_, 3, 200, 500);
    fingers_.up(*rt_, 3, 200, 500);
    EXPECT_EQ(left_->events, (std::vector<std::string>{"down 200,220"}));
}

}  // namespace
}  // namespace frontend
