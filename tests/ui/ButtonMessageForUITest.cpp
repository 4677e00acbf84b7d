#include "ui/ButtonMessageForUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"
#include "engine/core/Runtime.h"

namespace {

// A controller that records which pressed objects reached which of its dispatch operations.
class Recorder : public engine::Component {
public:
    std::vector<std::string> calls;
    void ButtonsClickManagement(engine::GameObject* pressed) { calls.push_back("click:" + name(pressed)); }
    void gotOther(engine::GameObject* pressed) { calls.push_back("other:" + name(pressed)); }

    static const engine::OperationTable& operationTable() {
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
    RouterFixture() { rt().makeCurrent(); }

    engine::Runtime& rt() { return world.runtime(); }

    engine::GameObject& makeController(const std::string& name, const std::string& tag = "Untagged") {
        engine::GameObject& o = rt().createObject(name);
        o.setTag(tag);
        o.addComponent<Recorder>();
        return o;
    }

    ButtonMessageForUI& makeRouter(const std::string& name) {
        return rt().createObject(name).addComponent<ButtonMessageForUI>();
    }

    static std::vector<std::string>& calls(engine::GameObject& controller) {
        return controller.getComponent<Recorder>()->calls;
    }

    // Pointer down, up and the click that completes them, on every component of the object.
    static void pointer(engine::GameObject& o, bool down, bool up, bool click) {
        engine::PointerEvent e;
        e.target = &o;
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            engine::Component& c = o.component(i);
            if (!c.isActiveAndEnabled()) continue;
            if (down) c.onPointerDown(e);
            if (up) c.onPointerUp(e);
            if (click) c.onPointerClick(e);
        }
    }

    testsupport::TestWorld world;
};

TEST_F(RouterFixture, EachEventKindCallsOnlyOnItsEvent) {
    struct Case { _EventType kind; int onDown, onUp, onClick; };
    for (Case c : {Case{_EventType::click, 0, 0, 1}, Case{_EventType::buttUP, 0, 1, 0},
                   Case{_EventType::ButtDown, 1, 0, 0}}) {
        engine::GameObject& target = makeController("Target");
        ButtonMessageForUI& router = makeRouter("ButtonX");
        router.useEvent = c.kind;
        router.setTargetUGUI(&target);
        pointer(router.gameObject(), true, false, false);
        EXPECT_EQ(static_cast<int>(calls(target).size()), c.onDown) << static_cast<int>(c.kind);
        calls(target).clear();
        pointer(router.gameObject(), false, true, false);
        EXPECT_EQ(static_cast<int>(calls(target).size()), c.onUp) << static_cast<int>(c.kind);
        calls(target).clear();
        pointer(router.gameObject(), false, false, true);
        EXPECT_EQ(static_cast<int>(calls(target).size()), c.onClick) << static_cast<int>(c.kind);
        engine::destroy(target);
        engine::destroy(router.gameObject());
        world.frames(1);
    }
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
    world.seconds(3);
    r.clickCall();
    EXPECT_TRUE(calls(later).empty());
    r.reserLinkConnection();  // the lookup again, on demand
    r.clickCall();
    EXPECT_EQ(calls(later).size(), 1u);
}

TEST_F(RouterFixture, AutoFindTakesTheFirstActiveTaggedObject) {
    engine::GameObject& hidden = makeController("Hidden", "GameController");
    hidden.setActive(false);
    engine::GameObject& shown = makeController("Shown", "GameController");
    ButtonMessageForUI& r = makeRouter("B");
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
    world.seconds(2.5);
    EXPECT_TRUE(r.isInvoking("findTargetByTagRepeating"));
    EXPECT_FALSE(r.toSendObject);
    engine::GameObject& target = makeController("GameController", "GameController");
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
    world.seconds(0.5);
    EXPECT_FALSE(r.toSendObject);
    world.seconds(0.6);
    EXPECT_EQ(r.toSendObject.get(), &target);
}

}  // namespace
