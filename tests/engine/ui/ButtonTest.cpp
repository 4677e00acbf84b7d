/*
 * Checks that a click travels from a simulated press through the hit object to a button's
 * listeners, and what stops it on the way. The fixture builds a fresh world, canvas and
 * "ButtonSave" for each test; small helper components record what reaches them, so the tests
 * compare exact sequences of events. Some presses are aimed at an object through the world helper,
 * others at window coordinates, which also brings hit testing into play. The last test follows a
 * drag from press to release.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "../Probe.h"
#include "engine/core/Runtime.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UiBuilder.h"
#include "support/TestWorld.h"

using namespace engine;
using enginetest::Journal;

namespace {

// Forwards a click to a target object by operation name, holding the target by handle.
class Router : public Component {
public:
    ObjectHandle target;
    void onPointerClick(PointerEvent&) override {
        // The handle is resolved at click time, so a target destroyed since the last click gives
        // null and the click is dropped. A raw pointer kept here would dangle. The clicked object
        // goes along as the argument, which lets one receiver tell several buttons apart.
        if (GameObject* t = target.get()) t->sendMessage("ButtonsClickManagement", &gameObject());
    }
    bool handlesPointerEvents() const override { return true; }
};

class Controller : public Component {
public:
    std::vector<std::string> pressed;
    void ButtonsClickManagement(GameObject* o) { pressed.push_back(o->name()); }
    const OperationTable* operations() const override { return &operationTable(); }
    static const OperationTable& operationTable() {
        // Built once, on the first call, and shared by all instances. The string must match the
        // name the Router sends, since that text is what links the two classes.
        static const auto t = OperationTable::of<Controller>({{"ButtonsClickManagement", &Controller::ButtonsClickManagement}});
        return t;
    }
};

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = &ui::canvas(world.runtime(), "Canvas");
        button = &ui::button(*canvas, "ButtonSave", ui::Place::center(0, 0, 100, 40), "Save");
    }
    // Declared before the world, so it is destroyed after it: components that were handed this
    // journal by reference do not outlive it.
    Journal j;
    testsupport::TestWorld world;
    GameObject* canvas = nullptr;
    Button* button = nullptr;
};

TEST_F(ButtonTest, ListenersRunInOrderAndCanBeRemoved) {
    std::vector<int> calls;
    ListenerId first = button->onClick.addListener([&] { calls.push_back(1); });
    button->onClick.addListener([&] { calls.push_back(2); });
    world.press(button->gameObject());
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(button->onClick.removeListener(first));
    // An id works for one removal; the second attempt reports false and leaves the other listener
    // alone. The press that follows therefore adds one 2, giving {1, 2, 2}.
    EXPECT_FALSE(button->onClick.removeListener(first));
    world.press(button->gameObject());
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    button->onClick.removeAllListeners();
    world.press(button->gameObject());
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ButtonTest, UnusableButtonIgnoresClicks) {
    int calls = 0;
    button->onClick.addListener([&] { ++calls; });
    button->interactable = false;
    world.press(button->gameObject());
    // Interaction is restored first, so the second press is stopped by the disabled component
    // alone and each condition is tested separately.
    button->interactable = true;
    button->setEnabled(false);
    world.press(button->gameObject());
    EXPECT_EQ(calls, 0);
}

TEST_F(ButtonTest, ClickIsDownAndUpOnTheSameObject) {
    GameObject& other = ui::panel(*canvas, "Other", ui::Place::center(300, 0, 50, 50));
    auto& p = button->gameObject().addComponent<enginetest::Probe>(j, "b");
    other.addComponent<enginetest::Probe>(j, "o");
    // Drops anything recorded while the probes were being added, since the comparisons below
    // expect the exact list of events.
    j.clear();
    world.pointerDown(button->gameObject());
    world.pointerUp(other);
    EXPECT_EQ(j, (Journal{"b:pointerDown", "o:pointerUp"}));
    j.clear();
    world.pointerDown(button->gameObject());
    world.pointerUp(button->gameObject());
    EXPECT_EQ(j, (Journal{"b:pointerDown", "b:pointerUp", "b:pointerClick"}));
    p.setEnabled(false);
    j.clear();
    world.press(button->gameObject());
    EXPECT_TRUE(j.empty()) << "disabled components get no pointer events";
}

TEST_F(ButtonTest, DestroyedTargetMakesLaterPressesDoNothing) {
    GameObject& controllerObject = world.runtime().createObject("GameController");
    Controller& controller = controllerObject.addComponent<Controller>();
    Router& router = button->gameObject().addComponent<Router>();
    // The Router sits on the button's own object, so the name it passes on is "ButtonSave".
    router.target = controllerObject.handle();
    world.press(button->gameObject());
    EXPECT_EQ(controller.pressed, (std::vector<std::string>{"ButtonSave"}));
    destroy(controllerObject);
    world.frames(1);
    // From here on the controller reference points into a destroyed object and must not be read;
    // the handle is what can still be asked.
    EXPECT_FALSE(router.target);
    EXPECT_NO_THROW(world.press(button->gameObject()));
}

TEST_F(ButtonTest, PressOnCaptionReachesTheButton) {
    int calls = 0;
    button->onClick.addListener([&] { ++calls; });
    GameObject& text = *button->gameObject().find("Text");
    // The receiver is looked up from the caption towards its parents, and the button is the one
    // that takes the event.
    EXPECT_EQ(&pointerReceiver(text), &button->gameObject());
    // Through the window: a press in the middle of the button hits its caption first.
    Vec2 centre{640, 360};
    pointerDownAt(world.runtime(), centre);
    pointerUpAt(world.runtime(), centre);
    EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {
// Moves its element with the pointer while dragged.
class Follower : public Component {
public:
    std::vector<std::string> log;
    void onBeginDrag(PointerEvent&) override { log.push_back("begin"); }
    // The position is cut to an integer so that the log compares as plain text: x = 650.0 is
    // written as "drag 650".
    void onDrag(PointerEvent& e) override { log.push_back("drag " + std::to_string(static_cast<int>(e.position.x))); }
    void onEndDrag(PointerEvent&) override { log.push_back("end"); }
    bool handlesPointerEvents() const override { return true; }
};

TEST(PointerDrag, WindowDragBeginsOnFirstMoveAndEndsOnRelease) {
    testsupport::TestWorld world;
    GameObject& canvas = ui::canvas(world.runtime(), "Canvas");
    // Centred on a 1280 by 720 canvas, the knob covers x from 590 to 690. The press at 640 is on
    // it, while the move to 700 is past its edge and is still reported, because the drag belongs
    // to the object that was pressed.
    GameObject& knob = ui::panel(canvas, "Knob", ui::Place::center(0, 0, 100, 100), Color::white());
    Follower& f = knob.addComponent<Follower>();
    pointerMoveAt(world.runtime(), {600, 360});  // no button held: nothing
    pointerDownAt(world.runtime(), {640, 360});
    pointerMoveAt(world.runtime(), {650, 360});
    pointerMoveAt(world.runtime(), {700, 360});
    pointerUpAt(world.runtime(), {700, 360});
    pointerMoveAt(world.runtime(), {800, 360});
    EXPECT_EQ(f.log, (std::vector<std::string>{"begin", "drag 650", "drag 700", "end"}));
}
}  // namespace
