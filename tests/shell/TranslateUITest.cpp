#include "shell/TranslateUI.h"

#include <gtest/gtest.h>

#include "ShellWorld.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Label.h"
#include "storage/CatalogueLoader.h"

using namespace forgeon::shell;

namespace {

using forgeon::storage::GameDataScriptable;

class TranslateFixture : public ::testing::Test {
protected:
    TranslateFixture() {
        auto catalogue = std::make_shared<GameDataScriptable>();
        catalogue->translateOriginalEnData = {
            {"en", "TextTitle", "Main menu"},
            {"it", "TextTitle", "Menu principale"},
            {"it", "TextTitle", "second Italian record"},
            {"it", "TextPlay", "Gioca"},
            {"IT", "TextOnlyUpper", "upper-case code"},
            {"it", "textcase", "wrong-case name"},
        };
        world.runtime().resources().addAsset<GameDataScriptable>(
            std::string(forgeon::storage::kCatalogueResourceName), catalogue);
    }

    engine::Label& label(const std::string& name, const std::string& authored, bool active = true) {
        engine::Runtime::BuildScope scope(world.runtime());
        engine::GameObject& o = world.runtime().createObject(name);
        engine::Label& l = o.addComponent<engine::Label>();
        l.setText(authored);
        o.addComponent<TranslateUI>();
        o.setActive(active);
        return l;
    }

    void chooseLanguage(const char* code, const char* use) {
        ASSERT_TRUE(world.prefs().setString("LANGUAGE_CODE", code).ok());
        ASSERT_TRUE(world.prefs().setString("USE_LANGUAGE_CODE", use).ok());
    }

    shelltest::ShellWorld world;
};

TEST_F(TranslateFixture, LabelsTakeTheirTextWhenTheSceneStarts) {
    struct Case { const char* code; const char* use; const char* name; const char* shown; };
    const Case cases[] = {
        {"it", "false", "TextTitle", "Main menu"},        // not switched on: English
        {"it", "true", "TextTitle", "Menu principale"},   // first matching record
        {"it", "true", "TextPlay", "Gioca"},
        {"en", "true", "TextPlay", "Play (authored)"},    // no English record: left alone
        {"it", "true", "TextOnlyUpper", "Play (authored)"},  // codes compare exactly
        {"it", "true", "TextCase", "Play (authored)"},       // names compare exactly
        {"fr", "true", "TextTitle", "Play (authored)"},
    };
    for (const Case& c : cases) {
        chooseLanguage(c.code, c.use);
        engine::Label& l = label(c.name, "Play (authored)");
        world.frames(1);
        EXPECT_EQ(l.text(), c.shown) << c.code << " " << c.name;
        engine::destroy(l.gameObject());
        world.frames(1);
    }
}

TEST_F(TranslateFixture, TranslateAllSwitchesEveryLabelAtOnceHiddenOnesToo) {
    chooseLanguage("en", "false");
    engine::Label& shown = label("TextTitle", "x");
    engine::Label& hidden = label("TextPlay", "Play", false);
    world.frames(1);
    EXPECT_EQ(shown.text(), "Main menu");
    EXPECT_EQ(hidden.text(), "Play");
    chooseLanguage("it", "true");
    TranslateUI::translateAll();
    EXPECT_EQ(shown.text(), "Menu principale");
    EXPECT_EQ(hidden.text(), "Gioca");
}

TEST(TranslateWithoutCatalogue, LeavesTheLabelAsAuthored) {
    shelltest::ShellWorld world;
    engine::GameObject& o = world.runtime().createObject("TextTitle");
    engine::Label& l = o.addComponent<engine::Label>();
    l.setText("Authored");
    o.addComponent<TranslateUI>();
    world.frames(1);
    EXPECT_EQ(l.text(), "Authored");
}

}  // namespace
