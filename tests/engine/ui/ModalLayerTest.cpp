/*
 * Tests how an open panel keeps presses away from what lies behind it, and how Escape closes one
 * thing at a time. The fixture places a menu button outside a settings panel that holds a Back
 * button, a drop-down and the modal layer. Hit tests show which object a point reaches,
 * coveringLayer tells which layer blocks a given object, and Escape is tried both as a queued key
 * and by calling dismissTopmost directly. Drawing order and the active state of the panels decide
 * which layer is in force.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UiBuilder.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A menu button at the left, and a settings panel in the middle with its own Back button and a
// drop-down; Back hides the panel, as a controller's close does.
class ModalLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = &ui::canvas(world.runtime(), "Canvas");
        menuButton = &ui::button(*canvas, "ButtonMenu", ui::Place::topLeft(10, 10, 200, 60), "Menu");
        menuButton->onClick.addListener([this] { ++menuPresses; });
        panel = &ui::panel(*canvas, "PanelSettings", ui::Place::topLeft(400, 100, 480, 400), Color::white());
        back = &ui::button(*panel, "ButtonBack", ui::Place::topLeft(10, 10, 100, 40), "Back");
        back->onClick.addListener([this] { panel->setActive(false); });
        list = &ui::dropdown(*panel, "DropdownLanguage", ui::Place::topLeft(10, 80, 200, 40), {"en", "fr"});
        layer = &panel->addComponent<ModalLayer>();
        // Escape works by pressing one of these controls, so the panel is hidden by Back's own
        // listener and not by the layer.
        layer->closeControls = {back->gameObject().handle()};
    }

    // Reference space has its origin at the lower left.
    GameObject* hitAt(float left, float top) { return hitTest(world.runtime(), {left, 720 - top}); }

    void tapEscape() {
        // Press and release get a frame each, so the press is processed before the release, and
        // the next tap counts as a new press.
        world.runtime().input().queueKey(Key::Escape, true);
        world.frames(1);
        world.runtime().input().queueKey(Key::Escape, false);
        world.frames(1);
    }

    testsupport::TestWorld world;
    GameObject* canvas = nullptr;
    Button* menuButton = nullptr;
    GameObject* panel = nullptr;
    Button* back = nullptr;
    Dropdown* list = nullptr;
    ModalLayer* layer = nullptr;
    int menuPresses = 0;
};

TEST_F(ModalLayerTest, TheBackdropTakesPressesOutsideTheOpenPanelOnly) {
    EXPECT_EQ(pointerReceiver(*hitAt(50, 30)).name(), "PanelSettings");  // the menu button is covered
    pointerDownAt(world.runtime(), {50, 720 - 30});
    pointerUpAt(world.runtime(), {50, 720 - 30});
    // The press was swallowed by the layer, and the panel stays open: a press on the backdrop does
    // not dismiss it.
    EXPECT_EQ(menuPresses, 0);
    EXPECT_EQ(hitAt(420, 125), &back->gameObject());  // inside the panel its controls work
    EXPECT_EQ(coveringLayer(menuButton->gameObject()), layer);
    EXPECT_EQ(coveringLayer(back->gameObject()), nullptr);

    layer->backdrop = ModalLayer::Backdrop::None;
    EXPECT_EQ(hitAt(50, 30), &menuButton->gameObject());
    EXPECT_EQ(coveringLayer(menuButton->gameObject()), nullptr);

    layer->backdrop = ModalLayer::Backdrop::Blocking;
    // The backdrop is blocking again, so it is the hidden panel alone that takes the layer out of
    // force here.
    panel->setActive(false);
    EXPECT_EQ(hitAt(50, 30), &menuButton->gameObject());
    pointerDownAt(world.runtime(), {50, 720 - 30});
    pointerUpAt(world.runtime(), {50, 720 - 30});
    EXPECT_EQ(menuPresses, 1);
}

TEST_F(ModalLayerTest, AQuestionDrawnAfterThePanelIsAboveItsBackdrop) {
    GameObject& question = ui::panel(*canvas, "ModalPanel", ui::Place::center(0, 0, 300, 200), Color::white());
    Button& ok = ui::button(question, "Button2", ui::Place::center(0, 0, 100, 40), "Ok");
    question.addComponent<ModalLayer>().closeControls = {ok.gameObject().handle()};
    EXPECT_EQ(hitAt(640, 360), &ok.gameObject());
    // Back lies outside the question's own rectangle, so it is the question's backdrop that covers
    // it, and the later sibling wins over the panel's layer.
    EXPECT_EQ(coveringLayer(back->gameObject())->gameObject().name(), "ModalPanel");
    EXPECT_EQ(coveringLayer(ok.gameObject()), nullptr);
}

TEST_F(ModalLayerTest, EscapeClosesTheOpenListThenThePanelAndOnlyThenReachesTheGame) {
    world.press("DropdownLanguage");
    ASSERT_TRUE(list->isExpanded());
    tapEscape();
    EXPECT_FALSE(list->isExpanded());
    EXPECT_EQ(list->value(), 0);  // closed without a choice
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_FALSE(world.runtime().input().getKeyDown(Key::Escape));

    // Queued by hand instead of by tapEscape, because getKeyDown has to be read in the frame of
    // the press, before the release is processed.
    world.runtime().input().queueKey(Key::Escape, true);
    world.frames(1);
    EXPECT_FALSE(panel->activeInHierarchy());            // Back was pressed
    EXPECT_FALSE(world.runtime().input().getKeyDown(Key::Escape));  // and the key spent
    world.runtime().input().queueKey(Key::Escape, false);
    world.frames(1);

    world.runtime().input().queueKey(Key::Escape, true);
    world.frames(1);
    EXPECT_TRUE(world.runtime().input().getKeyDown(Key::Escape));  // nothing open: the game sees it
}

TEST_F(ModalLayerTest, EscapeTakesTheTopmostLayerAndHoldsOneWithoutAUsableClose) {
    struct Case {
        const char* what;
        bool backInteractable;
        ModalLayer::Backdrop backdrop;
        bool panelOpenAfter;
        bool gameSeesEscape;
    };
    // A layer without a usable close still uses up Escape if it blocks, so the game behind it does
    // not react. With no backdrop the key passes on and the panel stays open.
    const Case cases[] = {
        {"usable close", true, ModalLayer::Backdrop::Blocking, false, false},
        {"blocking without usable close", false, ModalLayer::Backdrop::Blocking, true, false},
        {"tab without usable close", false, ModalLayer::Backdrop::None, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first row closes the panel, so it is opened again for the next ones.
        panel->setActive(true);
        back->interactable = c.backInteractable;
        layer->backdrop = c.backdrop;
        EXPECT_EQ(dismissTopmost(world.runtime()), !c.gameSeesEscape);
        EXPECT_EQ(panel->activeInHierarchy(), c.panelOpenAfter);
    }
}

TEST_F(ModalLayerTest, APopUpClosesWithItsPanelAndItsListWithIt) {
    GameObject& popUp = ui::panel(*panel, "PanelAmmo", ui::Place::center(0, 0, 200, 100), Color::white());
    Button& ok = ui::button(popUp, "ButtonOk", ui::Place::center(0, 0, 80, 30), "Ok");
    popUp.addComponent<ModalLayer>().closeControls = {ok.gameObject().handle()};
    // The helper acts on the named control itself, so the list opens even though the pop-up's
    // backdrop lies over it.
    world.press("DropdownLanguage");
    ASSERT_TRUE(list->isExpanded());
    panel->setActive(false);
    // The pop-up's own flag is cleared, not just the inherited state. Otherwise it would come back
    // as soon as the panel is shown again.
    EXPECT_FALSE(popUp.activeSelf());
    EXPECT_FALSE(list->isExpanded());
    panel->setActive(true);
    EXPECT_FALSE(popUp.activeInHierarchy());  // the panel reopens without its old question
    EXPECT_EQ(coveringLayer(menuButton->gameObject()), layer);
}

}  // namespace
