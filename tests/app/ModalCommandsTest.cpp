/*
 * Scripts drive a small canvas to check how presses and the Escape key treat an open modal panel.
 * The fixture builds a menu button and then a panel on the same canvas, and steps the runtime once
 * before a script touches them. The test runs two scripts on that one world, so the second starts
 * with the panel still open.
 */
#include <gtest/gtest.h>

#include "ScriptHarness.h"
#include "engine/core/Runtime.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/UiBuilder.h"

namespace {

namespace ui = engine::ui;

// A menu button below an open settings panel that holds a drop-down and its Back button.
class ModalCommands : public ::testing::Test {
protected:
    ModalCommands() {
        engine::Runtime& rt = h.world.runtime();
        engine::GameObject& canvas = ui::canvas(rt, "Canvas");
        ui::button(canvas, "ButtonMenu", ui::Place::topLeft(10, 10, 200, 60), "Menu").onClick.addListener([this] {
            ++menuPresses;
        });
        engine::GameObject& panel = ui::panel(canvas, "PanelSettings", ui::Place::topLeft(400, 100, 480, 400),
                                              engine::Color::white());
        engine::Button& back = ui::button(panel, "ButtonBack", ui::Place::topLeft(10, 10, 100, 40), "Back");
        // The reference is to the panel object itself, which stays in the harness's world after
        // the constructor returns.
        back.onClick.addListener([&panel] { panel.setActive(false); });
        ui::dropdown(panel, "DropdownLanguage", ui::Place::topLeft(10, 80, 200, 40), {"en", "fr"});
        panel.addComponent<engine::ModalLayer>().closeControls = {back.gameObject().handle()};
        rt.step();
    }
    apptest::ScriptHarness h;
    int menuPresses = 0;
};

TEST_F(ModalCommands, APressUnderTheBackdropFailsAndEscapeClosesListThenPanel) {
    // The press has to fail with exit code 1 and also leave the listener uncalled, so the counter
    // is checked as well as the message.
    auto covered = h.run("press ButtonMenu\n");
    EXPECT_EQ(covered.exitCode, 1);
    EXPECT_NE(covered.err.find("ButtonMenu lies under the backdrop of PanelSettings"), std::string::npos) << covered.err;
    EXPECT_EQ(menuPresses, 0);

    // Each Escape takes away one layer: the first closes the list and leaves the panel active, the
    // second deactivates the panel. Only then does the same press reach ButtonMenu and raise
    // menuPresses from 0 to 1.
    auto walk = h.run(
        "press DropdownLanguage\n"
        "expect open DropdownLanguage yes\n"
        "key Escape tap\n"
        "expect open DropdownLanguage no\n"
        "expect active PanelSettings yes\n"
        "key Escape tap\n"
        "expect active PanelSettings no\n"
        "press ButtonMenu\n");
    EXPECT_EQ(walk.exitCode, 0) << walk.err;
    EXPECT_EQ(menuPresses, 1);
}

}  // namespace
