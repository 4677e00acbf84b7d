/*
 * Runs the script command `expect translated` over small canvases built in code and checks its
 * exit code and error text. The fixture fills a catalogue, chooses German and builds a first
 * canvas that holds two findings of its own. Most tests then add a second canvas of unmarked
 * captions, step the runtime and pass name patterns that excuse captions as data. What remains in
 * the error text is the finding under test, so the expected counts depend on those patterns
 * covering the first canvas too.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ScriptHarness.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/UiBuilder.h"
#include "shell/TranslateUI.h"
#include "storage/CatalogueLoader.h"

namespace {

namespace ui = engine::ui;

// A screen of a marked caption with records, a marked one without a German record, an unmarked
// caption, a person's name and a text field, in German; `expect translated` judges it.
class CaptionCommands : public ::testing::Test {
protected:
    // Checks here use EXPECT because the ASSERT forms return from the function, which a
    // constructor does not allow.
    CaptionCommands() {
        catalogue = std::make_shared<forgeon::storage::GameDataScriptable>();
        // TextOnlyEnglish has no "de" row on purpose. The rows after it belong to no label of the
        // first canvas: the tests below show their texts under other names.
        catalogue->translateOriginalEnData = {
            {"en", "TextTitle", "Settings"},      {"de", "TextTitle", "Einstellungen"},
            {"en", "TextOnlyEnglish", "Back"},    {"en", "NoticeUndone", "Undone: {0}"},
            {"de", "NoticeUndone", "Zurückgenommen: {0}"}, {"en", "TextStoreWord", "Store"},
            {"de", "TextStoreWord", "Laden"},     {"en", "TextBrand", "Facebook page"},
            {"de", "TextBrand", "Facebook-Seite"}, {"en", "TextQuoted", "Scene Exit"},
            {"de", "TextQuoted", "Scene Exit"},   {"en", "TextVersion", "Version"},
            {"de", "TextVersion", "Version"},     {"en", "DialogButtonYes", "Yes"},
            {"de", "DialogButtonYes", "Ja"}};
        // The fixture keeps its own pointer to the catalogue, so a test can still add records
        // after this registration.
        rt().resources().addAsset<forgeon::storage::GameDataScriptable>(
            std::string(forgeon::storage::kCatalogueResourceName), catalogue);
        // Both preferences are set before the canvas exists, so its marked captions meet German
        // from their first frame.
        EXPECT_TRUE(engine::Preferences::shared().setString("LANGUAGE_CODE", "de").ok());
        EXPECT_TRUE(engine::Preferences::shared().setString("USE_LANGUAGE_CODE", "true").ok());
        engine::GameObject& canvas = ui::canvas(rt(), "Canvas");
        caption(canvas, "TextTitle", "Settings", true);
        caption(canvas, "TextOnlyEnglish", "Back", true);
        caption(canvas, "TextPlayerName", "Kel", false);
        ui::inputField(canvas, "InputFieldNickName", ui::Place::topLeft(0, 200, 200, 30), "typed words");
        // Digits alone are no finding: the plain command below reports two captions, and this
        // unmarked one is not among them.
        caption(canvas, "TextLevelValue", "12", false);
        // One frame gives the components added above their turn before a test judges the captions.
        rt().step();
    }
    engine::Runtime& rt() { return h.world.runtime(); }
    // The captions may all lie at the same place, since the tests tell them apart by name and
    // text.
    void caption(engine::GameObject& canvas, const char* name, const char* text, bool marked) {
        engine::Label& l = ui::label(canvas, name, ui::Place::topLeft(0, 0, 300, 30), text);
        if (marked) l.gameObject().addComponent<forgeon::shell::TranslateUI>();
    }
    // The harness is a member, so it exists before the constructor body first calls rt().
    apptest::ScriptHarness h;
    std::shared_ptr<forgeon::storage::GameDataScriptable> catalogue;
};

// Naming a caption as data excuses it from being untranslated, not from holding a known English
// text. "Undone: Sky" contains the fixed part of the record "Undone: {0}" and is reported, while
// "Mac App Store" passes although "Store" is a record.
TEST_F(CaptionCommands, DataAndComposedTextsMayHoldNoEnglishCaption) {
    engine::GameObject& canvas = ui::canvas(rt(), "CanvasNotices");
    caption(canvas, "TextNoticeEnglish", "Undone: Sky", false);          // composed, left in English
    caption(canvas, "TextNoticeGerman", "Zurückgenommen: Himmel", false);
    caption(canvas, "TextShopName", "Mac App Store", false);             // a short word inside a name
    caption(canvas, "TextLinkName", "Facebook", false);                  // a brand the German caption keeps
    rt().step();
    // TextPlayerName and TextOnly* silence the two findings of the fixture's canvas, which leaves
    // a count of 1 for this one.
    auto r = h.run("expect translated TextPlayerName TextOnly* TextNotice* TextShopName TextLinkName\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("1 caption(s)"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("TextNoticeEnglish \"Undone: Sky\" holds the English \"Undone\""), std::string::npos) << r.err;
}

TEST_F(CaptionCommands, EnglishWordsLeftInAnotherLanguagesRecordStillCount) {
    // Two English words are English in German too, even when the German record was left so; one
    // word that German writes the same ("Version") is German as well.
    engine::GameObject& canvas = ui::canvas(rt(), "CanvasKept");
    caption(canvas, "TextDialogTitle", "Scene Exit", false);
    caption(canvas, "TextAbout", "Version", false);
    rt().step();
    auto r = h.run("expect translated TextPlayerName TextOnly* TextDialogTitle TextAbout\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("1 caption(s)"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("TextDialogTitle \"Scene Exit\" holds the English \"Scene Exit\""), std::string::npos) << r.err;
}

TEST_F(CaptionCommands, AShortCaptionShownWholeInEnglishCounts) {
    // Too short to be looked for inside a text, but a whole label showing it is still English.
    engine::GameObject& canvas = ui::canvas(rt(), "CanvasDialog");
    // The record's key is DialogButtonYes, not this label's name, so the match goes by the text
    // alone.
    caption(canvas, "TextButtonLeft", "Yes", false);
    caption(canvas, "TextButtonRight", "Ja", false);
    rt().step();
    auto r = h.run("expect translated TextPlayerName TextOnly* TextButton*\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("1 caption(s)"), std::string::npos) << r.err;
    // The wording differs from "holds the English" above: here the whole label equals the record.
    EXPECT_NE(r.err.find("TextButtonLeft \"Yes\" is the English caption"), std::string::npos) << r.err;
}

TEST_F(CaptionCommands, FragmentsTheQuestionsAreComposedOfCountToo) {
    using forgeon::storage::TranslateManualIDX;
    // These fragments live in a second list of the catalogue, apart from the records by caption
    // name.
    catalogue->translateOriginalEnDataAddManual = {
        {TranslateManualIDX::DoYouConfirm, "en", "confirm", "Do You Confirm ?"},
        {TranslateManualIDX::DoYouConfirm, "de", "confirm", "Bestätigen Sie?"}};
    engine::GameObject& canvas = ui::canvas(rt(), "CanvasQuestions");
    caption(canvas, "TextQuestionMixed", "Sie löschen Level : 2 Do You Confirm ?", false);
    caption(canvas, "TextQuestionGerman", "Sie löschen Level : 2 Bestätigen Sie?", false);
    rt().step();
    auto r = h.run("expect translated TextPlayerName TextOnly* TextQuestion*\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("1 caption(s)"), std::string::npos) << r.err;
    // The reported fragment ends before the " ?" of the record, so the closing punctuation plays
    // no part in the match.
    EXPECT_NE(r.err.find("TextQuestionMixed \"Sie löschen Level : 2 Do You Confirm ?\" holds the English \"Do You Confirm\""),
              std::string::npos)
        << r.err;
}

TEST_F(CaptionCommands, ExpectTranslatedNamesEachCaptionNotInTheChosenLanguage) {
    struct Case {
        const char* script;
        int exitCode;
        std::vector<const char*> inError;
    };
    // The scripts narrow the findings step by step: two with no names given, one once the person's
    // name is excused, none when the pattern covers TextOnlyEnglish as well.
    const Case cases[] = {
        {"expect translated\n", 1,
         {"2 caption(s)", "Canvas/TextOnlyEnglish \"Back\" has no record in de", "Canvas/TextPlayerName \"Kel\" is not translated"}},
        {"expect translated TextPlayerName\n", 1, {"1 caption(s)", "TextOnlyEnglish"}},
        {"expect translated TextPlayerName TextOnly*\n", 0, {}},
        {"expect translated Canvas\n", 0, {}},  // everything below a data object
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto r = h.run(c.script);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        // A passing case lists no parts, so only its exit code and the two absences below are
        // checked.
        for (const char* part : c.inError) EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Einstellungen"), std::string::npos) << r.err;  // the translated one passes
        EXPECT_EQ(r.err.find("typed words"), std::string::npos) << r.err;    // the person's text is no caption
    }
}

}  // namespace
