/*
 * Exercises the modal question panel together with the objects around it. ModalPanelController
 * fills the panel for a chosen mode; a button press sends the matching answer by operation name to
 * a receiver object, then hides the panel, and on request DisplayManager shows a text that fades
 * out. The fixture builds this arrangement by hand, with Asker as the receiver that records what
 * arrives. The last two tests use worlds of their own, one without a panel and one for bringing a
 * popup to the front.
 */
#include "ui/ModalPanelController.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UiImage.h"
#include "support/TestWorld.h"
#include "ui/BringToFront.h"
#include "engine/core/ClassWideState.h"

using namespace forgeon::ui;

namespace {

// The asking controller: keeps every answer and whether the panel was showing when it came.
class Asker : public engine::Component {
public:
    std::vector<int> answers;
    std::vector<bool> panelShownAtAnswer;
    // Tested before use when an answer arrives, so an Asker without a panel records false.
    engine::ObjectHandle panelRoot;
    std::function<void()> onAnswer;  // something the handler does to the panel

    // Records first and calls onAnswer afterwards, so whatever the hook does to the panel cannot
    // change what was noted for this answer.
    void GotResponseFromModalPanel(ModalPanelShowModeMessage r) {
        answers.push_back(static_cast<int>(r));
        panelShownAtAnswer.push_back(panelRoot && panelRoot->activeSelf());
        if (onAnswer) onAnswer();
    }
    // The panel's answer finds its method through this table, so the string must match the
    // operation name that the controller sends. The table is built once, on first use, and shared
    // by the instances.
    static const engine::OperationTable& operationTable() {
        static const auto table = engine::OperationTable::of<Asker>({
            {"GotResponseFromModalPanel", &Asker::GotResponseFromModalPanel},
        });
        return table;
    }
    const engine::OperationTable* operations() const override { return &operationTable(); }
};

// A component that does not answer to the panel's operation.
class Deaf : public engine::Component {};

class ModalFixture : public ::testing::Test {
protected:
    // Builds the scene in an order the helpers rely on. The build scope lasts until the
    // constructor returns, so the links between the parts are set inside it.
    ModalFixture() {
        rt().makeCurrent();
        engine::Runtime::BuildScope scope(rt());
        canvas = &rt().createObject("Canvas");
        // The panel: root "ModalPanel" with the three buttons (each with a caption label), the two
        // labels and the icon below it; hidden between questions.
        engine::GameObject& root = canvas->createChild("ModalPanel");
        panel = &root.addComponent<ModalPanel>();
        panel->ModalPanelObject = &root;
        // Title, Question and IconImage become children 0 to 2 of the root, which puts the buttons
        // at 3 to 5. Adding a child before the buttons would break button().
        panel->Title = &root.createChild("Title").addComponent<engine::Label>();
        panel->Question = &root.createChild("Question").addComponent<engine::Label>();
        panel->IconImage = &root.createChild("IconImage").addComponent<engine::UiImage>();
        // Pointers to the panel's three handles let one loop create the buttons and fill the
        // matching fields.
        engine::Handle<engine::Button>* slots[] = {&panel->Button1, &panel->Button2, &panel->Button3};
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& b = root.createChild("Button" + std::to_string(i + 1));
            *slots[i] = &b.addComponent<engine::Button>();
            // The caption label has to be the button's first child, because caption() reads child
            // 0.
            b.createChild("Text").addComponent<engine::Label>().setText("caption");
        }
        root.setActive(false);
        engine::GameObject& front = rt().createObject("ModalPanelController");
        display = &front.addComponent<DisplayManager>();
        displayLabel = &front.createChild("DisplayText").addComponent<engine::Label>();
        // Three different colour values make it visible if a fade touches more than alpha, and
        // alpha 0 means the text starts out invisible.
        displayLabel->color = engine::Color(0.2f, 0.4f, 0.6f, 0.0f);
        display->displayText = displayLabel;
        // One second at full strength and half a second of fading, so a message is gone 1.5
        // seconds after it appears. The timing tests below depend on both numbers.
        display->displayTime = 1.0f;
        display->fadeTime = 0.5f;
        controller = &front.addComponent<ModalPanelController>();
        engine::GameObject& gc = rt().createObject("GameController");
        asker = &gc.addComponent<Asker>();
        asker->panelRoot = &root;
        controller->objectToSendMessages = &gc;
    }

    engine::Runtime& rt() { return world.runtime(); }
    // Takes the button number from 1 to 3: button(1) is child 3 and button(3) is child 5.
    engine::GameObject& button(int i) { return panelRoot().child(static_cast<std::size_t>(3 + i - 1)); }
    engine::GameObject& panelRoot() { return panel->gameObject(); }
    std::string caption(int i) { return button(i).child(0).getComponent<engine::Label>()->text(); }

    // A person's press, through the engine's pointer path.
    static void press(engine::GameObject& o) { engine::click(o); }

    // Returns whether the question could be shown. A confirmation text is passed along only when
    // displayText is set.
    bool ask(ModalPanelShowMode mode, std::shared_ptr<engine::Image> icon = nullptr, bool displayText = false) {
        return controller->showModalPanel(std::move(icon), "Title text", "Question text", mode, displayText,
                                          displayText ? "Saved" : "");
    }

    testsupport::TestWorld world;
    engine::GameObject* canvas = nullptr;
    ModalPanel* panel = nullptr;
    DisplayManager* display = nullptr;
    engine::Label* displayLabel = nullptr;
    ModalPanelController* controller = nullptr;
    Asker* asker = nullptr;
};

TEST_F(ModalFixture, ControllerFindsPanelAndDisplayWhenItWakes) {
    // The lookup succeeds even though the panel's root is inactive, as it is between questions.
    EXPECT_EQ(controller->ModalPanel.get(), panel);
    EXPECT_EQ(controller->DisplayManager.get(), display);
    EXPECT_EQ(ModalPanel::Instance(), panel);
}

// The same button means different things by mode: Button2 is No in YesNoCancel, Yes in YesNo and
// Ok in Ok. YesNo leaves out Button1, not Button3.
TEST_F(ModalFixture, EachModeShowsItsButtonsAndAnswersPerButton) {
    struct Case {
        ModalPanelShowMode mode;
        int button;
        bool shown[3];
        const char* caption;
        ModalPanelShowModeMessage answer;
    };
    const Case cases[] = {
        {ModalPanelShowMode::YesNoCancel, 1, {true, true, true}, "Yes", ModalPanelShowModeMessage::Yes},
        {ModalPanelShowMode::YesNoCancel, 2, {true, true, true}, "No", ModalPanelShowModeMessage::No},
        {ModalPanelShowMode::YesNoCancel, 3, {true, true, true}, "Cancel", ModalPanelShowModeMessage::Cancel},
        {ModalPanelShowMode::YesNo, 2, {false, true, true}, "Yes", ModalPanelShowModeMessage::Yes},
        {ModalPanelShowMode::YesNo, 3, {false, true, true}, "No", ModalPanelShowModeMessage::No},
        {ModalPanelShowMode::Ok, 2, {false, true, false}, "Ok", ModalPanelShowModeMessage::Ok},
    };
    // The cases run on one panel, so each also shows that nothing is left from the one before,
    // such as a hidden button or an old handler.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ModalPanelController::modeText(c.mode)) + " button " + std::to_string(c.button));
        asker->answers.clear();
        ASSERT_TRUE(ask(c.mode));
        EXPECT_TRUE(panelRoot().activeSelf());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(button(i + 1).activeSelf(), c.shown[i]) << "Button" << i + 1;
        EXPECT_EQ(caption(c.button), c.caption);
        press(button(c.button));
        // Comparing the whole list also catches an answer that is delivered twice.
        EXPECT_EQ(asker->answers, std::vector<int>{static_cast<int>(c.answer)});
        EXPECT_FALSE(panelRoot().activeSelf());
    }
}

TEST_F(ModalFixture, HiddenButtonsKeepNoHandlers) {
    ASSERT_TRUE(ask(ModalPanelShowMode::YesNoCancel));
    // Asked while the first question is still open. If handlers piled up, Button2 would now hold
    // four instead of two.
    ASSERT_TRUE(ask(ModalPanelShowMode::Ok));
    EXPECT_EQ(panel->Button1->onClick.listenerCount(), 0u);
    EXPECT_EQ(panel->Button2->onClick.listenerCount(), 2u);  // the answer, then the close
    EXPECT_EQ(panel->Button3->onClick.listenerCount(), 0u);
}

TEST_F(ModalFixture, TitleAndMessageAreShown) {
    ASSERT_TRUE(ask(ModalPanelShowMode::Ok));
    EXPECT_EQ(panel->Title->text(), "Title text");
    EXPECT_EQ(panel->Question->text(), "Question text");
}

TEST_F(ModalFixture, IconIsHiddenWithoutOneAndShownAgainWithOne) {
    auto picture = std::make_shared<engine::Image>(4, 4);
    ASSERT_TRUE(ask(ModalPanelShowMode::Ok, picture));
    EXPECT_TRUE(panel->IconImage->gameObject().activeSelf());
    EXPECT_EQ(panel->IconImage->picture, picture);
    // Asking without an icon after one with it, and then with another, shows that hiding is undone
    // and that an old picture does not come back.
    ASSERT_TRUE(ask(ModalPanelShowMode::Ok, nullptr));
    EXPECT_FALSE(panel->IconImage->gameObject().activeSelf());
    auto other = std::make_shared<engine::Image>(2, 2);
    ASSERT_TRUE(ask(ModalPanelShowMode::YesNo, other));
    EXPECT_TRUE(panel->IconImage->gameObject().activeSelf());
    EXPECT_EQ(panel->IconImage->picture, other);
}

TEST_F(ModalFixture, SecondQuestionReplacesTheFirstAndOnePressGivesOneAnswer) {
    ASSERT_TRUE(ask(ModalPanelShowMode::YesNoCancel));
    ASSERT_TRUE(ask(ModalPanelShowMode::YesNo));
    press(button(2));
    // If the first question's handler were still attached, this press would also deliver No, which
    // is Button2's meaning in YesNoCancel.
    EXPECT_EQ(asker->answers, std::vector<int>{static_cast<int>(ModalPanelShowModeMessage::Yes)});
}

TEST_F(ModalFixture, AnswerArrivesWhilePanelShowsAndTheHideFollowsWhateverTheHandlerDid) {
    // The handler asks the next question at once; the close that follows still hides the panel.
    asker->onAnswer = [this] { ask(ModalPanelShowMode::Ok); };
    ASSERT_TRUE(ask(ModalPanelShowMode::YesNo));
    // Button3 answers No here, and the handler opens an Ok question while the press is still being
    // handled. The close is the second listener of that same press, so it runs afterwards and
    // hides the new question too.
    press(button(3));
    EXPECT_EQ(asker->panelShownAtAnswer, std::vector<bool>{true});
    EXPECT_FALSE(panelRoot().activeSelf());
    // The caption proves that the nested question was really set up before the panel was hidden.
    EXPECT_EQ(caption(2), "Ok");
}

TEST_F(ModalFixture, WithoutReceiverOrOperationTheAnswerIsDroppedAndThePanelHides) {
    engine::GameObject& deaf = rt().createObject("Deaf");
    deaf.addComponent<Deaf>();
    // The cast gives both list elements the same type; a bare nullptr next to a GameObject pointer
    // would not compile here.
    for (engine::GameObject* receiver : {static_cast<engine::GameObject*>(nullptr), &deaf}) {
        controller->objectToSendMessages = receiver;
        ASSERT_TRUE(ask(ModalPanelShowMode::Ok));
        EXPECT_NO_THROW(press(button(2)));
        EXPECT_FALSE(panelRoot().activeSelf());
    }
    // The Asker still exists but is no longer the receiver, so the answers must not fall back to
    // it.
    EXPECT_TRUE(asker->answers.empty());
}

// An answer goes to the components on the receiver object that offer the operation, two in this
// case, and does not descend to its children.
TEST_F(ModalFixture, AnswerReachesOnlyTheReceiversOwnComponents) {
    engine::GameObject& gc = asker->gameObject();
    Asker& second = gc.addComponent<Asker>();
    Asker& child = gc.createChild("Child").addComponent<Asker>();
    ASSERT_TRUE(ask(ModalPanelShowMode::Ok));
    press(button(2));
    EXPECT_EQ(asker->answers.size(), 1u);
    EXPECT_EQ(second.answers.size(), 1u);
    EXPECT_TRUE(child.answers.empty());
}

TEST_F(ModalFixture, ADestroyedControllerLeavesPressesHarmless) {
    ASSERT_TRUE(ask(ModalPanelShowMode::Ok));
    // Takes the controller and the DisplayManager away, since both sit on this object. The panel
    // hangs under the canvas and keeps its button handlers, so a press still hides it but brings
    // no answer.
    engine::destroy(controller->gameObject());
    world.frames(1);
    press(button(2));
    EXPECT_TRUE(asker->answers.empty());
    EXPECT_FALSE(panelRoot().activeSelf());
}

TEST_F(ModalFixture, UnknownButtonSetIsRefusedAndChangesNothing) {
    // Calls the panel directly, because the controller's modes offer no way to pass an unknown
    // set. The refusal must come before the panel is shown or a handler is attached.
    EXPECT_FALSE(panel->MessageBox(nullptr, "T", "Q", [] {}, [] {}, [] {}, [] {}, false, "OkCancel"));
    EXPECT_FALSE(panelRoot().activeSelf());
    EXPECT_EQ(panel->Button2->onClick.listenerCount(), 0u);
}

TEST_F(ModalFixture, ConfirmationTextShowsOpaqueThenFadesLinearly) {
    ASSERT_TRUE(ask(ModalPanelShowMode::Ok, nullptr, true));
    press(button(2));
    EXPECT_EQ(displayLabel->text(), "Saved");
    EXPECT_FLOAT_EQ(displayLabel->color.a, 1.0f);
    EXPECT_FLOAT_EQ(displayLabel->color.r, 0.2f);  // only alpha changes
    world.seconds(0.9);
    EXPECT_FLOAT_EQ(displayLabel->color.a, 1.0f);
    // In total 1.25 seconds have passed, 0.25 of them in a fade of 0.5, so alpha is 1 - 0.25 / 0.5
    // = 0.5. The tolerance allows for time advancing in whole frames.
    world.seconds(0.1 + 0.25);  // display time over, then half the fade
    EXPECT_NEAR(displayLabel->color.a, 0.5f, 0.05f);
    // Reaches 1.55 seconds, just past the end of the fade at 1.5.
    world.seconds(0.3);
    EXPECT_FLOAT_EQ(displayLabel->color.a, 0.0f);
    EXPECT_FLOAT_EQ(displayLabel->color.b, 0.6f);
    world.frames(2);
    EXPECT_FALSE(display->fadeAlpha.running());
}

TEST_F(ModalFixture, ANewConfirmationRestartsTheFade) {
    ASSERT_TRUE(ask(ModalPanelShowMode::Ok, nullptr, true));
    press(button(2));
    // 0.2 seconds into the first fade, so alpha is near 0.6.
    world.seconds(1.2);
    EXPECT_LT(displayLabel->color.a, 1.0f);
    // Keeps a handle to the first fade, because the second message stores its own task in the same
    // field.
    engine::TaskHandle first = display->fadeAlpha;
    ASSERT_TRUE(ask(ModalPanelShowMode::Ok, nullptr, true));
    press(button(2));
    EXPECT_FALSE(first.running());
    EXPECT_FLOAT_EQ(displayLabel->color.a, 1.0f);
    // The first fade would have ended by now, at 1.5 seconds after the first message. Full alpha
    // therefore shows that it no longer writes to the label.
    world.seconds(0.5);
    EXPECT_FLOAT_EQ(displayLabel->color.a, 1.0f);
}

TEST_F(ModalFixture, WithoutConfirmationTheDisplayTextIsLeftAlone) {
    ASSERT_TRUE(ask(ModalPanelShowMode::Ok));
    press(button(2));
    EXPECT_EQ(displayLabel->text(), "");
    EXPECT_FLOAT_EQ(displayLabel->color.a, 0.0f);
}

TEST_F(ModalFixture, ZeroFadeTimeHidesTheTextWithoutDividingByZero) {
    display->fadeTime = 0.0f;
    display->DisplayMessage("Now");
    world.seconds(1.1);
    // A division of zero by zero would give NaN, and this comparison would fail on it.
    EXPECT_FLOAT_EQ(displayLabel->color.a, 0.0f);
}

TEST(ModalPanelMissing, InstanceIsNoneAndTheControllerCannotAsk) {
    testsupport::TestWorld world;
    world.runtime().makeCurrent();
    // Clears what classes remember between worlds, so Instance() cannot return a panel from an
    // earlier test.
    engine::resetClassWideState();
    EXPECT_EQ(ModalPanel::Instance(), nullptr);
    EXPECT_EQ(DisplayManager::Instance(), nullptr);
    ModalPanelController& c = world.runtime().createObject("C").addComponent<ModalPanelController>();
    // Without a panel the request is reported as failed instead of reaching for a missing object.
    EXPECT_FALSE(c.showModalPanel(nullptr, "T", "Q", ModalPanelShowMode::Ok, false, ""));
}

TEST(BringToFrontOnEnable, MovesItsObjectLastAmongSiblings) {
    testsupport::TestWorld world;
    world.runtime().makeCurrent();
    engine::GameObject& parent = world.runtime().createObject("Parent");
    engine::GameObject& popup = parent.createChild("Popup");
    popup.addComponent<BringToFront>();
    parent.createChild("Other");
    popup.setActive(false);
    // Popup was created before Other and is therefore at index 0; switching it off does not move
    // it. Enabling it again puts it behind Other, at index 1.
    EXPECT_EQ(popup.siblingIndex(), 0);
    popup.setActive(true);
    EXPECT_EQ(popup.siblingIndex(), 1);
}

}  // namespace
