/*
 * Builds a small object tree in a test world and checks what each kind of lookup returns and in
 * what order. The free functions (find, findWithTag, findObjectsOfType) search the whole world and
 * take no runtime argument, so they are called while the test's TestWorld is alive. The member
 * functions search from one object. The fixture builds a new tree for each of its tests; the last
 * two tests make worlds of their own for mass destruction and for world positions under parents.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

class Tagged : public Component {};
class Other : public Component {};

// Root1 { Panel(inactive) { Button }, Box { Button, Lid } }, Root2 { Button(tag T) }
class LookupTest : public ::testing::Test {
protected:
    // Creation order fixes the hierarchy order that the expected results rely on: Panel comes
    // before Box, and Root1 before Root2.
    void SetUp() override {
        Runtime& rt = world.runtime();
        root1 = &rt.createObject("Root1");
        panel = &root1->createChild("Panel");
        hiddenButton = &panel->createChild("Button");
        box = &root1->createChild("Box");
        boxButton = &box->createChild("Button");
        lid = &box->createChild("Lid");
        root2 = &rt.createObject("Root2");
        root2Button = &root2->createChild("Button");
        // Only Panel is switched off. Its Button is never deactivated itself, so a lookup that
        // skips it has to take the parent's state into account.
        panel->setActive(false);
        // The hidden Button is the first tagged object in the tree, so a tag search that ignored
        // the active state would return it instead of Lid.
        hiddenButton->setTag("T");
        root2Button->setTag("T");
        lid->setTag("T");
    }
    testsupport::TestWorld world;
    GameObject *root1, *panel, *hiddenButton, *box, *boxButton, *lid, *root2, *root2Button;
};

TEST_F(LookupTest, FindByNameOrPath) {
    struct Case {
        const char* query;
        GameObject* expected;
    };
    const Case cases[] = {  // the first ACTIVE match in hierarchy order
        {"Button", boxButton},          // first ACTIVE in hierarchy order
        {"Box/Button", boxButton},
        {"Root1/Box/Lid", lid},
        {"/Root2/Button", root2Button},
        {"/Box/Button", nullptr},                    // Box is not a root
        {"Panel", nullptr},                          // inactive
        {"Panel/Button", nullptr},
        {"Root1/Box/", nullptr},
        {"", nullptr},
        {"Nope", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(find(c.query), c.expected) << c.query;
    }
}

// Unlike the free find, which returns null for Panel/Button, the member find does not look at the
// active state.
TEST_F(LookupTest, FindBelowIncludesInactive) {
    EXPECT_EQ(root1->find("Panel/Button"), hiddenButton);
    EXPECT_EQ(root1->find("Box/Lid"), lid);
    EXPECT_EQ(root1->find("Lid"), nullptr) << "direct children only, then down the path";
    EXPECT_EQ(root1->find("Box//Lid"), nullptr);
    EXPECT_EQ(root1->find(""), nullptr);
}

TEST_F(LookupTest, Tags) {
    EXPECT_EQ(findWithTag("T"), lid);
    EXPECT_EQ(findAllWithTag("T"), (std::vector<GameObject*>{lid, root2Button}));
    EXPECT_EQ(findWithTag("Missing"), nullptr);
    // Nothing sets a tag on Root1, so this is the tag an object starts with.
    EXPECT_TRUE(root1->compareTag("Untagged"));
}

TEST_F(LookupTest, ComponentsByType) {
    // In hierarchy order the three Tagged components sit on the hidden Button, on Lid and on
    // Root2, so each search below shows whether it skips inactive objects and where it stops.
    Tagged& onHidden = hiddenButton->addComponent<Tagged>();
    Tagged& onLid = lid->addComponent<Tagged>();
    Tagged& onRoot2 = root2->addComponent<Tagged>();
    lid->addComponent<Other>();
    EXPECT_EQ(root1->getComponentInChildren<Tagged>(), &onLid);
    EXPECT_EQ(root1->getComponentInChildren<Tagged>(IncludeInactive::Yes), &onHidden);
    EXPECT_EQ(root1->getComponentsInChildren<Tagged>(IncludeInactive::Yes), (std::vector<Tagged*>{&onHidden, &onLid}));
    EXPECT_EQ(root1->getComponentsInChildren<Tagged>(), (std::vector<Tagged*>{&onLid}));
    // The search upwards begins at the object itself. In the next line Box and Root1 have no
    // Tagged, and the one on the sibling Lid does not count.
    EXPECT_EQ(lid->getComponentInParent<Tagged>(), &onLid);
    EXPECT_EQ(boxButton->getComponentInParent<Tagged>(), nullptr);
    EXPECT_EQ(findObjectOfType<Tagged>(), &onLid);
    EXPECT_EQ(findObjectsOfType<Tagged>(), (std::vector<Tagged*>{&onLid, &onRoot2}));
    onLid.setEnabled(false);
    EXPECT_EQ(findObjectOfType<Tagged>(), &onRoot2) << "disabled components are not found";
}

TEST_F(LookupTest, SiblingOrder) {
    EXPECT_EQ(lid->siblingIndex(), 1);
    lid->setAsFirstSibling();
    EXPECT_EQ(&box->child(0), lid);
    // An index past the end is clamped: Box has two children, so 99 becomes 1.
    lid->setSiblingIndex(99);
    EXPECT_EQ(lid->siblingIndex(), 1);
    root1->setAsLastSibling();
    EXPECT_EQ(&world.runtime().root(1), root1);
    EXPECT_EQ(findAllWithTag("T").front(), root2Button) << "lookups follow the new order";
}

// A crowd loses scattered members (and a member with a child of its own) in one frame: the rest
// keep their order for every kind of lookup, by index or by walk, and newcomers go last.
TEST(SiblingList, ScatteredDestructionKeepsTheOrderOfTheRest) {
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    GameObject& crowd = rt.createObject("Crowd");
    // Handles are kept instead of pointers, because many of these objects are destroyed before the
    // list is used again.
    std::vector<ObjectHandle> members;
    for (int i = 0; i < 200; ++i) members.push_back(crowd.createChild("M" + std::to_string(i)).handle());
    // 7 is not a multiple of 3, so the loop below leaves M7 alone. It is destroyed separately, and
    // Hat has to go with it.
    members[7]->createChild("Hat");
    // Removes M0, M3 and so on up to M198, 67 members. With M7 gone too, 132 remain.
    for (int i = 0; i < 200; i += 3) destroy(*members[static_cast<std::size_t>(i)].get());
    // M8 survives but loses its own new child in the same frame, so its child list must end up
    // empty.
    destroy(members[8]->createChild("Gone"));
    destroy(*members[7].get());
    rt.step();
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i)
        if (i % 3 != 0 && i != 7) expected.push_back("M" + std::to_string(i));
    std::vector<std::string> walked;
    crowd.visit([&](GameObject& o) {
        if (&o != &crowd && o.parent() == &crowd) walked.push_back(o.name());
        return true;
    });
    EXPECT_EQ(walked, expected) << "walk";
    EXPECT_EQ(find("Crowd/M8"), members[8].get());
    EXPECT_EQ(find("Hat"), nullptr);
    EXPECT_EQ(members[8]->childCount(), 0u);
    crowd.createChild("Newcomer");
    ASSERT_EQ(crowd.childCount(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(crowd.child(i).name(), expected[i]) << "by index " << i;
        EXPECT_EQ(crowd.child(i).siblingIndex(), static_cast<int>(i));
    }
    EXPECT_EQ(crowd.child(expected.size()).name(), "Newcomer");
    // M1 is already first, so this move must change nothing and M2 must stay second.
    members[1]->setAsFirstSibling();
    EXPECT_EQ(crowd.child(0).name(), "M1");
    EXPECT_EQ(crowd.child(1).name(), "M2");
}

TEST(Transform, WorldPositionFollowsParents) {
    testsupport::TestWorld world;
    GameObject& p = world.runtime().createObject("P");
    p.transform.position = {10, 0, 0};
    p.transform.rotation = Quat::euler(0, 90, 0);
    p.transform.scale = {2, 2, 2};
    GameObject& c = p.createChild("C");
    c.transform.position = {0, 0, 1};
    // The child's offset (0, 0, 1) is doubled by the scale to (0, 0, 2), turned by the 90 degree
    // yaw to (2, 0, 0), then added to the parent's (10, 0, 0), which gives x = 12.
    Vec3 w = c.worldPosition();
    EXPECT_NEAR(w.x, 12, 1e-4);
    EXPECT_NEAR(w.y, 0, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    // Setting a world position has to undo the parent's transform: a world height of 4 divided by
    // the scale of 2 is a local y of 2.
    c.setWorldPosition({10, 4, 0});
    EXPECT_NEAR(c.worldPosition().y, 4, 1e-4);
    EXPECT_NEAR(c.transform.position.y, 2, 1e-4);
    GameObject& other = world.runtime().createObject("Other");
    // Other has no scale or rotation set, so the local position must be rewritten for the world
    // position to stay at (10, 4, 0).
    c.setParent(&other, ParentKeep::World);
    EXPECT_NEAR(c.worldPosition().x, 10, 1e-4);
    EXPECT_NEAR(c.worldPosition().y, 4, 1e-4);
}

}  // namespace
