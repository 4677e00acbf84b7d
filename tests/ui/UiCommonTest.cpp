/*
 * Covers three small helpers of the user interface: splitting control names, routing button
 * presses to a named operation, and finding the scene's modal panel controller. The routing test
 * uses Counter as its target, which notes the name of the control that each call hands over.
 */
#include "ui/UiCommon.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/PointerInput.h"
#include "support/TestWorld.h"
#include "ui/ModalPanelController.h"

using namespace forgeon::ui;

namespace {

// The number of fields is the number of underscores plus one. "A__B_" has three, so it gives four
// fields, two of them empty, and an empty name gives one empty field.
TEST(UiCommonNames, SplitsGeneratedControlNamesIntoTheirFields) {
    struct Case { const char* name; std::vector<std::string> fields; };
    const Case cases[] = {
        {"ButtonOpenLevel_FOREST_2_Zombies", {"ButtonOpenLevel", "FOREST", "2", "Zombies"}},
        {"Toggle_Enemy_3", {"Toggle", "Enemy", "3"}},
        {"ButtonSave", {"ButtonSave"}},
        {"", {""}},
        {"A__B_", {"A", "", "B", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(UiCommon::splitControlName(c.name), c.fields) << c.name;
}

// Counts the controls that reach it.
class Counter : public engine::Component {
public:
    std::vector<std::string> seen;
    // A call without a control is noted as an empty name.
    void gotIt(engine::GameObject* o) { seen.push_back(o ? o->name() : ""); }
    static const engine::OperationTable& operationTable() {
        static const auto t = engine::OperationTable::of<Counter>({{"gotIt", &Counter::gotIt}});
        return t;
    }
    const engine::OperationTable* operations() const override { return &operationTable(); }
};

TEST(UiCommonRouters, DirectAndTaggedRoutersReachTheirTargets) {
    testsupport::TestWorld world;
    engine::Runtime& rt = world.runtime();
    engine::GameObject& target = rt.createObject("Menu");
    target.setTag("MenuTag");
    Counter& counter = target.addComponent<Counter>();
    // The direct router is given its target object, while the tagged one gets just a tag and has
    // to find the object carrying it.
    engine::GameObject& direct = rt.createObject("ButtonDirect");
    UiCommon::addRouter(direct, &target, "gotIt", _EventType::buttUP);
    engine::GameObject& tagged = rt.createObject("ButtonTagged");
    UiCommon::addRouterByTag(tagged, "MenuTag", "gotIt");
    world.frames(1);
    engine::click(direct);
    engine::click(tagged);
    EXPECT_EQ(counter.seen, (std::vector<std::string>{"ButtonDirect", "ButtonTagged"}));
}

TEST(UiCommonPanel, FindsTheScenesModalPanelControllerOrNone) {
    testsupport::TestWorld world;
    EXPECT_EQ(UiCommon::sceneModalPanelController(), nullptr);
    engine::GameObject& o = world.runtime().createObject("ModalPanelController");
    ModalPanelController& c = o.addComponent<ModalPanelController>();
    o.setActive(false);
    // An inactive controller must be found as well.
    EXPECT_EQ(UiCommon::sceneModalPanelController(), &c);
}

}  // namespace
