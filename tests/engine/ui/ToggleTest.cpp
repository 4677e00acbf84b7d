/*
 * Exercises the on/off switch: when it reports a change, when a click may flip it, how its
 * checkmark follows and how a group keeps one member on. The fixture builds one switch on a panel
 * and records each reported value in events, so tests can compare both the state and the exact
 * sequence of notifications.
 */
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include "engine/ui/PointerInput.h"
#include "engine/ui/UiBuilder.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class ToggleTest : public ::testing::Test {
protected:
    // The three pointers refer to objects living in world. The switch is made without a group and
    // starts off.
    void SetUp() override {
        canvas = &ui::canvas(world.runtime(), "Canvas");
        panel = &ui::panel(*canvas, "PanelSetLight", ui::Place::fill());
        sw = &ui::toggle(*panel, "ToggleWantFog", ui::Place::topLeft(10, 10, 100, 30), "Fog");
        sw->onValueChanged.addListener([this](bool on) { events.push_back(on); });
    }
    testsupport::TestWorld world;
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    Toggle* sw = nullptr;
    std::vector<bool> events;
};

TEST_F(ToggleTest, ChangeEventFiresOnEveryChangeByCodeAndNeverForSameValue) {
    struct Case {
        const char* what;
        bool hidePanel;
        bool disableSwitch;
    };
    const Case cases[] = {{"shown", false, false}, {"panel hidden", true, false}, {"switch disabled", false, true}};
    for (const auto& c : cases) {
        // Each case starts from off and an empty log. Visibility and the enabled flag must not
        // matter to changes made by code, unlike clicks.
        events.clear();
        sw->setIsOnWithoutNotify(false);
        panel->setActive(!c.hidePanel);
        sw->setEnabled(!c.disableSwitch);
        // Four calls but two changes: the repeated true and the repeated false must add nothing to
        // events.
        sw->setIsOn(true);
        sw->setIsOn(true);
        sw->setIsOn(false);
        sw->setIsOn(false);
        EXPECT_EQ(events, (std::vector<bool>{true, false})) << c.what;
    }
}

TEST_F(ToggleTest, ClickFlipsOnlyAUsableSwitch) {
    struct Case {
        const char* what;
        bool interactable, enabled, active;
        bool flips;
    };
    // Any one of the three conditions being false is enough to block the click.
    const Case cases[] = {
        {"usable", true, true, true, true},
        {"not interactable", false, true, true, false},
        {"component disabled", true, false, true, false},
        {"panel hidden", true, true, false, false},
    };
    for (const auto& c : cases) {
        sw->setIsOnWithoutNotify(false);
        sw->interactable = c.interactable;
        sw->setEnabled(c.enabled);
        panel->setActive(c.active);
        // Cleared after the set-up calls, so only what the press itself causes is counted.
        events.clear();
        world.press(sw->gameObject());
        EXPECT_EQ(sw->isOn(), c.flips) << c.what;
        EXPECT_EQ(events.size(), c.flips ? 1u : 0u) << c.what;
    }
}

TEST_F(ToggleTest, CheckmarkFollowsTheFlag) {
    // Checked before use, as the lines below would dereference a null graphic.
    Graphic* mark = sw->graphic.get();
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->enabled());
    sw->setIsOn(true);
    EXPECT_TRUE(mark->enabled());
}

TEST_F(ToggleTest, GroupKeepsOneOn) {
    ToggleGroup& group = panel->addComponent<ToggleGroup>();
    // a starts on and b off, both registered with the group.
    Toggle& a = ui::toggle(*panel, "Toggle_Sky_0", ui::Place::topLeft(0, 50, 80, 30), "", true, &group);
    Toggle& b = ui::toggle(*panel, "Toggle_Sky_1", ui::Place::topLeft(0, 90, 80, 30), "", false, &group);
    std::vector<std::string> log;
    a.onValueChanged.addListener([&](bool on) { log.push_back(std::string("a=") + (on ? "1" : "0")); });
    b.onValueChanged.addListener([&](bool on) { log.push_back(std::string("b=") + (on ? "1" : "0")); });
    world.press(b.gameObject());
    EXPECT_TRUE(b.isOn());
    EXPECT_FALSE(a.isOn());
    // The switch that loses its place reports first, then the pressed one, so a listener of b
    // already finds a off.
    EXPECT_EQ(log, (std::vector<std::string>{"a=0", "b=1"}));
    world.press(b.gameObject());
    EXPECT_TRUE(b.isOn()) << "a click cannot switch the last one off";
    // With this flag set, a press on the only active switch may leave the group empty.
    group.allowSwitchOff = true;
    world.press(b.gameObject());
    EXPECT_FALSE(group.anyTogglesOn());
    a.setIsOn(true);
    EXPECT_EQ(group.activeToggle(), &a);
}

TEST_F(ToggleTest, TestWorldToggleActsLikeAPerson) {
    // The switch can be named by its full path or by its bare name.
    world.toggle("Canvas/PanelSetLight/ToggleWantFog", true);
    EXPECT_TRUE(sw->isOn());
    world.toggle("ToggleWantFog", true);  // already on: no click
    EXPECT_EQ(events, (std::vector<bool>{true}));
    sw->interactable = false;
    // A person could not flip a greyed-out switch, so the helper throws instead of quietly
    // passing.
    EXPECT_THROW(world.toggle("ToggleWantFog", false), std::runtime_error);
}

}  // namespace
