/*
 * Tests the component that turns a press on one object into a call of a named operation on
 * another. Recorder is the receiving end: its table maps operation names to methods, and each call
 * is logged with the name of the pressed object. The tests build both ends through the fixture,
 * set the target directly or let it be found by tag, then press or call clickCall and inspect the
 * log. Tag lookups happen as frames run, so those tests depend on how far the world has been
 * advanced.
 */
#include "ui/ButtonMessageForUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInput.h"

using namespace forgeon::ui;

namespace {

// A controller that records which pressed objects reached which of its dispatch operations.
class Recorder : public engine::Component {
public:
    std::vector<std::string> calls;
    void ButtonsClickManagement(engine::GameObject* pressed) { calls.push_back("click:" + name(pressed)); }
    void gotOther(engine::GameObject* pressed) { calls.push_back("other:" + name(pressed)); }

    static const engine::OperationTable& operationTable() {
        // Built on first use and then shared by every Recorder; the strings are the names a
        // router's functionToCall is compared with.
        static const auto table = engine::OperationTable::of<Recorder>({
            {"ButtonsClickManagement", &Recorder::ButtonsClickManagement},
            {"gotOther", &Recorder::gotOther},
        });
        return table;
    }
    const engine::OperationTable* operations() const override { return &operationTable(); }

private:
    static std::string name(engine::GameObject* o) { return o ? o->name() : "<none>"; }
};

class RouterFixture : public ::testing::Test {
protected:
    // The world member is constructed before this body runs, so its runtime already exists here.
    RouterFixture() { rt().makeCurrent(); }

    engine::Runtime& rt() { return world.runtime(); }

    // The default tag keeps a controller out of lookups for "GameController"; tests of the lookup
    // pass that tag explicitly.
    engine::GameObject& makeController(const std::string& name, const std::string& tag = "Untagged") {
        engine::GameObject& o = rt().createObject(name);
        o.setTag(tag);
        o.addComponent<Recorder>();
        return o;
    }

    ButtonMessageForUI& makeRouter(const std::string& name) {
        return rt().createObject(name).addComponent<ButtonMessageForUI>();
    }

    // Returns the live log, so a test can clear it between steps. The object must have a Recorder,
    // since the lookup result is not checked for null.
    static std::vector<std::string>& calls(engine::GameObject& controller) {
        return controller.getComponent<Recorder>()->calls;
    }

    // A press that ends elsewhere, a release that began elsewhere, and a whole click.
    void downOnly(engine::GameObject& o) {
        // Pressing here and releasing on another object gives the router a down event but neither
        // an up nor a click.
        engine::pointerDown(o);
        engine::pointerUp(elsewhere());
    }
    void upOnly(engine::GameObject& o) {
        engine::pointerDown(elsewhere());
        engine::pointerUp(o);
    }
    engine::GameObject& elsewhere() {
        // Created on first need and kept for the rest of the test, so both half-press helpers
        // share one object that no test destroys.
        if (!elsewhere_) elsewhere_ = &rt().createObject("Elsewhere");
        return *elsewhere_;
    }

    testsupport::TestWorld world;
    engine::GameObject* elsewhere_ = nullptr;
};

TEST_F(RouterFixture, EachEventKindCallsOnlyOnItsEvent) {
    struct Case { _EventType kind; std::size_t onDown, onUp, onClick; };
    // A whole click contains a down, an up and a click, so each kind expects exactly one call from
    // it. The half presses tell them apart: ButtDown expects 1 from the down, 0 from the up.
    for (Case c : {Case{_EventType::click, 0, 0, 1}, Case{_EventType::buttUP, 0, 1, 1},
                   Case{_EventType::ButtDown, 1, 0, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        engine::GameObject& target = makeController("Target");
        ButtonMessageForUI& router = makeRouter("ButtonX");
        router.useEvent = c.kind;
        router.setTargetUGUI(&target);
        downOnly(router.gameObject());
        EXPECT_EQ(calls(target).size(), c.onDown);
        // The log is emptied after each step; otherwise the counts would add up across the three
        // presses.
        calls(target).clear();
        upOnly(router.gameObject());
        EXPECT_EQ(calls(target).size(), c.onUp);
        calls(target).clear();
        engine::click(router.gameObject());
        EXPECT_EQ(calls(target).size(), c.onClick);
        engine::destroy(target);
        engine::destroy(router.gameObject());
        // Destruction takes effect with the next frame, so the following pass starts without the
        // old target and router.
        world.frames(1);
    }
}

TEST_F(RouterFixture, ADisabledRouterOrAnUnusableControlIgnoresPresses) {
    engine::GameObject& target = makeController("Target");
    ButtonMessageForUI& r = makeRouter("ButtonGo");
    engine::Button& button = r.gameObject().addComponent<engine::Button>();
    r.setTargetUGUI(&target);
    // The two ways to block a press are tried one at a time, each restored before the next, so an
    // empty log can be traced to a single cause.
    r.setEnabled(false);
    engine::click(r.gameObject());
    EXPECT_TRUE(calls(target).empty());
    r.setEnabled(true);
    button.interactable = false;
    engine::click(r.gameObject());
    EXPECT_TRUE(calls(target).empty());
    button.interactable = true;
    engine::click(r.gameObject());
    EXPECT_EQ(calls(target).size(), 1u);
    r.clickCall();  // code may still deliver
    EXPECT_EQ(calls(target).size(), 2u);
}

TEST_F(RouterFixture, DefaultsMatchTheAuthoredConvention) {
    ButtonMessageForUI& r = makeRouter("B");
    EXPECT_EQ(r.useEvent, _EventType::click);
    EXPECT_EQ(r.toSendObjectTag, "GameController");
    EXPECT_EQ(r.functionToCall, "ButtonsClickManagement");
    EXPECT_FALSE(r.includeChildren);
    EXPECT_FALSE(r.wantAutoFind);
    EXPECT_FALSE(r.recursiveFinding);
    EXPECT_FALSE(r.toSendObject);
}

TEST_F(RouterFixture, DeliveryPassesThePressedControlToTheNamedOperation) {
    engine::GameObject& target = makeController("GameController", "GameController");
    ButtonMessageForUI& a = makeRouter("ButtonSave");
    ButtonMessageForUI& b = makeRouter("ButtonLoad");
    a.setTargetUGUI(&target);
    b.setTargetUGUI(&target);
    // Router a keeps the default operation, so the shared target logs "click:" for it and "other:"
    // for b, in the order of the three calls.
    b.functionToCall = "gotOther";
    a.clickCall();
    b.clickCall();
    a.clickCall();
    EXPECT_EQ(calls(target), (std::vector<std::string>{"click:ButtonSave", "other:ButtonLoad", "click:ButtonSave"}));
}

TEST_F(RouterFixture, AnOperationNoComponentHasIsSilentlySkipped) {
    engine::GameObject& target = makeController("Target");
    ButtonMessageForUI& r = makeRouter("B");
    r.setTargetUGUI(&target);
    r.functionToCall = "noSuchOperation";
    EXPECT_NO_THROW(r.clickCall());
    EXPECT_TRUE(calls(target).empty());
}

TEST_F(RouterFixture, IncludeChildrenReachesReceiversBelowTheTarget) {
    // Without the flag the counts are 1, 0, 0; with it they are 1, 1, 1, so delivery goes below
    // direct children, and the target itself is called just once either way.
    for (bool include : {false, true}) {
        engine::GameObject& target = makeController("Target");
        engine::GameObject& child = target.createChild("Child");
        child.addComponent<Recorder>();
        engine::GameObject& grandChild = child.createChild("GrandChild");
        grandChild.addComponent<Recorder>();
        ButtonMessageForUI& r = makeRouter("B");
        r.setTargetUGUI(&target);
        r.includeChildren = include;
        r.clickCall();
        EXPECT_EQ(calls(target).size(), 1u);
        EXPECT_EQ(calls(child).size(), include ? 1u : 0u);
        EXPECT_EQ(calls(grandChild).size(), include ? 1u : 0u);
        engine::destroy(target);
        engine::destroy(r.gameObject());
        world.frames(1);
    }
}

TEST_F(RouterFixture, ADestroyedTargetTakesNoMorePresses) {
    engine::GameObject& target = makeController("Target");
    ButtonMessageForUI& r = makeRouter("B");
    r.setTargetUGUI(&target);
    // The handle turns false once the component is really gone. Until the next frame the destroyed
    // Recorder can still be read, which is how the log is checked after the first clickCall.
    engine::Handle<Recorder> recorder(target.getComponent<Recorder>());
    engine::destroy(target);
    r.clickCall();  // destroyed this frame: no longer answers
    EXPECT_TRUE(recorder->calls.empty());
    world.frames(1);
    EXPECT_FALSE(recorder);
    EXPECT_NO_THROW(r.clickCall());
}

TEST_F(RouterFixture, AutoFindLooksOnceAtStart) {
    ButtonMessageForUI& r = makeRouter("B");
    r.wantAutoFind = true;
    world.frames(1);  // start runs: nothing carries the tag yet
    EXPECT_FALSE(r.toSendObject);
    engine::GameObject& later = makeController("Late", "GameController");
    // Three seconds leave room for several once-a-second lookups, so a target still missing
    // afterwards shows that the search did not repeat.
    world.seconds(3);
    r.clickCall();
    EXPECT_TRUE(calls(later).empty());
    r.reserLinkConnection();  // the lookup again, on demand
    r.clickCall();
    EXPECT_EQ(calls(later).size(), 1u);
}

TEST_F(RouterFixture, AutoFindTakesTheFirstActiveTaggedObject) {
    // The inactive object is created first, so a lookup that ignored the active state could pick
    // it ahead of "Shown".
    engine::GameObject& hidden = makeController("Hidden", "GameController");
    hidden.setActive(false);
    engine::GameObject& shown = makeController("Shown", "GameController");
    ButtonMessageForUI& r = makeRouter("B");
    // Set before the first frame, because the lookup happens when start runs in that frame.
    r.wantAutoFind = true;
    world.frames(1);
    r.clickCall();
    EXPECT_TRUE(calls(hidden).empty());
    EXPECT_EQ(calls(shown).size(), 1u);
}

TEST_F(RouterFixture, RecursiveFindingStartsWorkingWithinASecondOfTheTarget) {
    ButtonMessageForUI& r = makeRouter("B");
    r.wantAutoFind = true;
    r.recursiveFinding = true;
    // The lookups due at 1 and 2 seconds find nothing, which leaves the repeating call running
    // with no target.
    world.seconds(2.5);
    EXPECT_TRUE(r.isInvoking("findTargetByTagRepeating"));
    EXPECT_FALSE(r.toSendObject);
    engine::GameObject& target = makeController("GameController", "GameController");
    // The target appears at 2.5 s and this runs on to 3.55 s, past the lookup due at 3 s. Any wait
    // longer than one full period is sure to contain a lookup.
    world.seconds(1.05);
    r.clickCall();
    EXPECT_EQ(calls(target).size(), 1u);
    EXPECT_FALSE(r.isInvoking("findTargetByTagRepeating"));  // found: no more lookups
}

TEST_F(RouterFixture, RecursiveFindingWaitsOneSecondBeforeItsFirstLook) {
    engine::GameObject& target = makeController("GameController", "GameController");
    ButtonMessageForUI& r = makeRouter("B");
    r.wantAutoFind = true;
    r.recursiveFinding = true;
    // The target exists from the beginning, so only the initial delay can keep it unfound at half
    // a second.
    world.seconds(0.5);
    EXPECT_FALSE(r.toSendObject);
    // The total is now 1.1 seconds, just past the first lookup.
    world.seconds(0.6);
    EXPECT_EQ(r.toSendObject.get(), &target);
}

}  // namespace
