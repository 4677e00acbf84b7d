/*
 * Checks how a script's object word, such as "Item#2" or "Panel/Button2", picks one object out of
 * a small tree. The word is parsed first, then ScriptObjects searches the tree under a match state
 * that says how inactive objects count. Objects that share a name carry different tags, so
 * comparing tags shows which one was picked.
 */
#include "app/ScriptObjects.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace forgeon::app {
namespace {

ObjectRef ref(const std::string& word) {
    std::string why;
    auto r = AutomationScript::parseObjectRef(word, why);
    EXPECT_TRUE(r) << why;
    return r.value_or(ObjectRef{});
}

// Canvas
//   List
//     Item (A)  / Label
//     Item (B, inactive) / Label
//     Item (C) / Label
//   Panel (inactive)
//     Button2
// ModalPanel
//   Button2
class ObjectsFixture : public ::testing::Test {
protected:
    ObjectsFixture() {
        rt.makeCurrent();
        auto& canvas = rt.createObject("Canvas");
        auto& list = canvas.createChild("List");
        for (const char* tag : {"A", "B", "C"}) {
            auto& item = list.createChild("Item");
            item.setTag(tag);
            item.createChild("Label").setTag(tag);
        }
        list.child(1).setActive(false);
        auto& panel = canvas.createChild("Panel");
        panel.createChild("Button2").setTag("panel");
        panel.setActive(false);
        auto& modal = rt.createObject("ModalPanel");
        modal.createChild("Button2").setTag("modal");
    }

    std::string resolveTag(const std::string& word, MatchState state) {
        std::string why;
        engine::GameObject* o = ScriptObjects::resolve(rt, ref(word), state, why);
        // A miss becomes text too, so a failed comparison prints the reason.
        return o ? o->tag() : "none: " + why;
    }

    engine::Runtime rt;
};

// The number counts from 1 among active matches: with B inactive, Item#2 is C. An inactive parent
// rules an object out as well, so the Label under B is skipped and plain Button2 means the modal
// one.
TEST_F(ObjectsFixture, ActingCommandsSkipInactiveObjects) {
    struct Case { const char* word; const char* tag; };
    for (Case c : {Case{"Item", "A"}, Case{"Item#2", "C"}, Case{"Item/Label#2", "C"}, Case{"List/Item#2", "C"},
                   Case{"Button2", "modal"}, Case{"ModalPanel/Button2", "modal"}}) {
        EXPECT_EQ(resolveTag(c.word, MatchState::ActiveOnly), c.tag) << c.word;
    }
}

// Item#2 is still C, since active matches are counted first. Item#3 goes past the two active ones,
// so the count runs over all three matches, and the third is C.
TEST_F(ObjectsFixture, ChecksFallBackToInactiveMatches) {
    struct Case { const char* word; const char* tag; };
    for (Case c : {Case{"Item", "A"}, Case{"Item#2", "C"}, Case{"Item#3", "C"}, Case{"Panel/Button2", "panel"},
                   Case{"Canvas/Panel/Button2", "panel"}}) {
        EXPECT_EQ(resolveTag(c.word, MatchState::PreferActive), c.tag) << c.word;
    }
}

// Canvas/Item finds nothing because Item sits under List, not directly under Canvas.
TEST_F(ObjectsFixture, MissesSayWhatWasFound) {
    struct Case { const char* word; MatchState state; const char* why; };
    for (Case c : {Case{"Nothing", MatchState::ActiveOnly, "no object 'Nothing'"},
                   Case{"Panel/Button2", MatchState::ActiveOnly, "not active"},
                   Case{"Item#3", MatchState::ActiveOnly, "only 2 active"},
                   Case{"Item#4", MatchState::PreferActive, "only 3 object(s)"},
                   Case{"Canvas/Item", MatchState::PreferActive, "no object"}}) {
        std::string why;
        EXPECT_EQ(ScriptObjects::resolve(rt, ref(c.word), c.state, why), nullptr) << c.word;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.word << ": " << why;
    }
}

TEST_F(ObjectsFixture, AllMatchesAreInHierarchyOrder) {
    auto all = ScriptObjects::allMatches(rt, ref("Label"));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->tag(), "A");
    EXPECT_EQ(all[1]->tag(), "B");
    EXPECT_EQ(all[2]->tag(), "C");
    // The path holds names alone, so the labels under A and B would give the same one.
    EXPECT_EQ(ScriptObjects::pathOf(*all[2]), "Canvas/List/Item/Label");
}

}  // namespace
}  // namespace forgeon::app
