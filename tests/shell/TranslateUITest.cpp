/*
 * Checks that interface objects take their text from the translation catalogue, found by object
 * name and language code. The fixture registers a small catalogue, and the tests write the two
 * language preferences, create an object carrying TranslateUI, and read what it shows after a
 * frame, on activation or after a direct call. Where no record fits, the authored text stays.
 * Drop-downs, input fields and texts composed with values take their wording from the same
 * records, each in its own way.
 */
#include "shell/TranslateUI.h"

#include <gtest/gtest.h>

#include "ShellWorld.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "storage/CatalogueLoader.h"
#include "ui/Captions.h"

using namespace forgeon::shell;

namespace {

using forgeon::storage::GameDataScriptable;

class TranslateFixture : public ::testing::Test {
protected:
    TranslateFixture() {
        auto catalogue = std::make_shared<GameDataScriptable>();
        // The records are built to catch loose matching. A second Italian TextTitle shows that the
        // first one wins, and the "IT" and "textcase" records would be found only if case were
        // ignored. In a drop-down's record the bar separates the options.
        catalogue->translateOriginalEnData = {
            {"en", "TextTitle", "Main menu"},
            {"it", "TextTitle", "Menu principale"},
            {"it", "TextTitle", "second Italian record"},
            {"it", "TextPlay", "Gioca"},
            {"IT", "TextOnlyUpper", "upper-case code"},
            {"it", "textcase", "wrong-case name"},
            {"en", "DropdownHunt", "Hunts at once|Hunts at 30 m"},
            {"it", "DropdownHunt", "Caccia subito|Caccia a 30 m"},
            {"en", "TextLoggedAs", "Logged As : "},
            {"it", "TextLoggedAs", "Accesso come : "},
            {"en", "NoticeMoved", "{0} moved to {1}"},
            {"it", "NoticeMoved", "In {1} ora c'è {0}"},
            {"it", "InputFieldNickName", "Al massimo {} caratteri"},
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
        // Hidden after the component is in place and before any frame has run, so an inactive
        // label has not started when the test goes on.
        o.setActive(active);
        return l;
    }

    // Both preferences matter: the code has no effect while the switch does not read as true. A
    // failed ASSERT leaves only this helper, and the calling test carries on.
    void chooseLanguage(const char* code, const char* use) {
        ASSERT_TRUE(world.prefs().setString("LANGUAGE_CODE", code).ok());
        ASSERT_TRUE(world.prefs().setString("USE_LANGUAGE_CODE", use).ok());
    }

    shelltest::ShellWorld world;
};

TEST_F(TranslateFixture, LabelsTakeTheirTextWhenTheSceneStarts) {
    struct Case { const char* code; const char* use; const char* name; const char* shown; };
    // With the switch off, "it" still gives the English record. With it on, a missing record
    // leaves the authored text and does not fall back to English, as the French title shows.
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
        // The label takes its text when it starts, which happens in this frame.
        world.frames(1);
        EXPECT_EQ(l.text(), c.shown) << c.code << " " << c.name;
        // Each case has its own label, so the old object goes before the next is made; l must not
        // be used after this.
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
    // TextPlay has no English record, so the authored text would stand here even if the label were
    // active.
    EXPECT_EQ(hidden.text(), "Play");
    chooseLanguage("it", "true");
    // Acts at once, without a frame, and reaches the inactive label as well.
    TranslateUI::translateAll();
    EXPECT_EQ(shown.text(), "Menu principale");
    EXPECT_EQ(hidden.text(), "Gioca");
}

TEST_F(TranslateFixture, APanelShownAfterALanguageChangeShowsTheNewLanguageAtOnce) {
    chooseLanguage("en", "false");
    // Created hidden, so the language changes before this label has ever been shown.
    engine::Label& l = label("TextTitle", "x", false);
    world.frames(1);
    chooseLanguage("it", "true");
    l.gameObject().setActive(true);  // no frame in between: the first drawn frame is right
    EXPECT_EQ(l.text(), "Menu principale");
}

TEST_F(TranslateFixture, ADropDownTakesItsOptionsFromOneRecordAndKeepsItsChoice) {
    chooseLanguage("it", "true");
    engine::Runtime::BuildScope scope(world.runtime());
    engine::GameObject& o = world.runtime().createObject("DropdownHunt");
    auto& list = o.addComponent<engine::Dropdown>();
    // Three options against a record with two pieces, to show that the option without a piece
    // keeps its text.
    list.addOptions({"Hunts from the start", "Hunts at 30 m", "Hunts at 100 m"});
    list.setValueWithoutNotify(1);
    int changes = 0;
    // Added after the choice is set, so the counter would record only notifications caused by
    // translating. Replacing the options must neither move the choice nor tell listeners that it
    // changed.
    list.onValueChanged.addListener([&](int) { ++changes; });
    o.addComponent<TranslateUI>().doTranslate();
    ASSERT_EQ(list.options().size(), 3u);
    EXPECT_EQ(list.options()[0].text, "Caccia subito");
    EXPECT_EQ(list.options()[1].text, "Caccia a 30 m");
    EXPECT_EQ(list.options()[2].text, "Hunts at 100 m");  // beyond the record: as authored
    EXPECT_EQ(list.value(), 1);
    EXPECT_EQ(changes, 0);
}

TEST_F(TranslateFixture, TheFirstRunFormShowsAChosenLanguageBeforeItIsStored) {
    chooseLanguage("en", "false");
    engine::Label& l = label("TextTitle", "x");
    world.frames(1);
    // The code comes as an argument, so the label turns Italian although the preferences still say
    // "en" and "false".
    TranslateUI::translateAllTo("it");
    EXPECT_EQ(l.text(), "Menu principale");
    EXPECT_EQ(world.prefs().getString("LANGUAGE_CODE"), "en");  // nothing stored
    TranslateUI::translateAllTo("en");
    EXPECT_EQ(l.text(), "Main menu");
}

TEST_F(TranslateFixture, ComposedTextsTakeTheirCaptionInTheChosenLanguage) {
    chooseLanguage("it", "true");
    // The caption carries its own trailing space, so the value can be appended directly.
    EXPECT_EQ(TranslateUI::textFor("TextLoggedAs", "Logged As : ") + "Kel", "Accesso come : Kel");
    // A name without a record returns the text given by the caller.
    EXPECT_EQ(TranslateUI::textFor("TextUnknown", "fallback"), "fallback");
    chooseLanguage("it", "false");
    EXPECT_EQ(TranslateUI::textFor("TextLoggedAs", "Logged As : "), "Logged As : ");
}

TEST_F(TranslateFixture, ComposedTextsPutTheirValuesWhereTheLanguageNeedsThem) {
    chooseLanguage("it", "true");
    // The numbers refer to the list of values, not to the order in the sentence. The Italian
    // record names {1} first, so Roma comes before Kel.
    EXPECT_EQ(forgeon::ui::Captions::formatted("NoticeMoved", "{0} moved to {1}", {"Kel", "Roma"}),
              "In Roma ora c'è Kel");
    chooseLanguage("en", "false");
    EXPECT_EQ(forgeon::ui::Captions::formatted("NoticeMoved", "{0} moved to {1}", {"Kel", "Roma"}), "Kel moved to Roma");
    struct Case { const char* pattern; const char* filled; };
    // Filled with a and b: a number may be used twice, as {1} is in "b-a-b". Whatever names no
    // value, such as {2}, {}, {x} or a lone brace, stays in the text as written.
    const Case cases[] = {
        {"{1}-{0}-{1}", "b-a-b"},
        {"{2} stays", "{2} stays"},  // no third value
        {"{} and {x} and {", "{} and {x} and {"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(forgeon::ui::Captions::fillIn(c.pattern, {"a", "b"}), c.filled) << c.pattern;
}

TEST_F(TranslateFixture, ATextFieldTakesItsLengthLimitNoticeFromItsRecord) {
    chooseLanguage("it", "true");
    engine::Runtime::BuildScope scope(world.runtime());
    engine::GameObject& o = world.runtime().createObject("InputFieldNickName");
    auto& field = o.addComponent<engine::InputField>();
    // The {} in the Italian record gives way to this field's own limit, hence 24 in the expected
    // notice.
    field.characterLimit = 24;
    o.addComponent<TranslateUI>().doTranslate();
    EXPECT_EQ(field.limitMessage(), "Al massimo 24 caratteri");
}

TEST(TranslateWithoutCatalogue, LeavesTheLabelAsAuthored) {
    // A plain world without the fixture, so no catalogue is registered. The component still starts
    // in the frame below and has to leave the label alone.
    shelltest::ShellWorld world;
    engine::GameObject& o = world.runtime().createObject("TextTitle");
    engine::Label& l = o.addComponent<engine::Label>();
    l.setText("Authored");
    o.addComponent<TranslateUI>();
    world.frames(1);
    EXPECT_EQ(l.text(), "Authored");
}

}  // namespace
