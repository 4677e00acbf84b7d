/*
 * Checks the lookups between language numbers and codes, the reading of the translation switch,
 * and the search for hand-written text fragments. The table and fragment tests need no setup,
 * while the preference tests run on a temporary configuration folder so that stored settings start
 * out missing. Two preferences work together there: one names the language and the other switches
 * translation on, and English is the result until both are set.
 */
#include "shell/LanguageCodes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"
#include "engine/core/ClassWideState.h"

using namespace forgeon::shell;

namespace {

// Preferences in a fresh temporary configuration folder.
class LanguagePrefs : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/forgeon-lang-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        engine::FolderOptions o;
        o.dataDir = root / "data";
        o.configDir = root / "config";
        // State shared across the process may remain from an earlier test, so it is cleared before
        // the new folders are configured.
        engine::resetClassWideState();
        ASSERT_TRUE(engine::Folders::configure(o).ok());
    }
    void TearDown() override {
        // The shared state goes first, while the folder it was configured with still exists.
        engine::resetClassWideState();
        std::filesystem::remove_all(root);
    }
    engine::Preferences& prefs() { return engine::Preferences::shared(); }
    std::filesystem::path root;
};

TEST(LanguageCodesTable, IndexToCodeAndBack) {
    // The position in this list is the language number, so the order is part of what is checked: 1
    // is "it", 8 is "es".
    const char* codes[] = {"en", "it", "zh", "ru", "fr", "ja", "pt", "de", "es"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(LanguageCodes::getLanguageCode(i), codes[i]);
        EXPECT_EQ(LanguageCodes::getLanguageIdxFromLanguageCode(codes[i]), i);
    }
}

TEST(LanguageCodesTable, OutOfRangeIndexAndUnknownCodeFallBackToEnglish) {
    // The last value is the smallest int. It is written as a subtraction because 2147483648 does
    // not fit in an int literal.
    for (int i : {-1, 9, 100, -2147483647 - 1}) EXPECT_EQ(LanguageCodes::getLanguageCode(i), "en") << i;
    // Codes are compared exactly, without trimming or case folding. The result 0 is also the
    // number of "en", so a caller cannot tell an unknown code from English.
    for (const char* c : {"", "EN", "It", "xx", "english", " it"})
        EXPECT_EQ(LanguageCodes::getLanguageIdxFromLanguageCode(c), 0) << c;
}

TEST(LanguageCodesTable, TrueIsCaseInsensitiveAndIgnoresBlanks) {
    // Blanks are dropped at the ends only: " True\t" counts as true, "t rue" does not.
    struct Case { const char* value; bool wanted; };
    for (Case c : {Case{"true", true}, Case{"TRUE", true}, Case{" True\t", true}, Case{"\ntrue \r\n", true},
                   Case{"false", false}, Case{"", false}, Case{"yes", false}, Case{"1", false},
                   Case{"truex", false}, Case{"t rue", false}})
        EXPECT_EQ(LanguageCodes::readsAsTrue(c.value), c.wanted) << '"' << c.value << '"';
}

TEST_F(LanguagePrefs, TranslationWantedFollowsThePreference) {
    EXPECT_FALSE(LanguageCodes::getIfWantTranslate());  // missing key means English
    EXPECT_EQ(LanguageCodes::targetLanguage(), "en");
    ASSERT_TRUE(prefs().setString("LANGUAGE_CODE", "it").ok());
    EXPECT_EQ(LanguageCodes::targetLanguage(), "en");  // chosen but not switched on
    ASSERT_TRUE(prefs().setString("USE_LANGUAGE_CODE", " TRUE ").ok());
    EXPECT_TRUE(LanguageCodes::getIfWantTranslate());
    EXPECT_EQ(LanguageCodes::targetLanguage(), "it");
    // The code "it" is still stored; the switch alone turns translation off again.
    ASSERT_TRUE(prefs().setString("USE_LANGUAGE_CODE", "false").ok());
    EXPECT_FALSE(LanguageCodes::getIfWantTranslate());
}

}  // namespace

namespace {

using forgeon::storage::TranslateManualIDX;
using forgeon::storage::TranslateOriginalEnDataAddManual;

TEST(ManualFragments, FirstRecordWithIndexAndExactCodeWins) {
    // Two records share DoYouConfirm and "it", so the expected "Confermi?" shows that table order
    // decides. The fragment keeps its outer spaces, as in " sulla scena ", for joining into a
    // sentence.
    const std::vector<TranslateOriginalEnDataAddManual> table = {
        {TranslateManualIDX::DoYouConfirm, "en", "confirm", "Do you confirm?"},
        {TranslateManualIDX::DoYouConfirm, "it", "confirm", "Confermi?"},
        {TranslateManualIDX::DoYouConfirm, "it", "confirm again", "second Italian"},
        {TranslateManualIDX::OnScene, "it", "scene", " sulla scena "},
    };
    struct Case { const char* code; TranslateManualIDX idx; const char* text; };
    for (Case c : {Case{"it", TranslateManualIDX::DoYouConfirm, "Confermi?"},
                   Case{"en", TranslateManualIDX::DoYouConfirm, "Do you confirm?"},
                   Case{"it", TranslateManualIDX::OnScene, " sulla scena "},
                   Case{"IT", TranslateManualIDX::DoYouConfirm, ""},
                   Case{"en", TranslateManualIDX::OnScene, ""},
                   Case{"fr", TranslateManualIDX::DoYouConfirm, ""},
                   Case{"it", TranslateManualIDX::LogoutFromCurrentName, ""}})
        EXPECT_EQ(LanguageCodes::getTranslateValueFromManualIdx(c.code, c.idx, table), c.text) << c.code;
    // An empty table gives an empty text, the same answer as a missing record.
    EXPECT_EQ(LanguageCodes::getTranslateValueFromManualIdx("en", TranslateManualIDX::DoYouConfirm, {}), "");
}

}  // namespace
