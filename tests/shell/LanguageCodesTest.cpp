#include "shell/LanguageCodes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"

namespace {

// Preferences in a fresh temporary configuration folder.
class LanguagePrefs : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/forgeon-lang-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        engine::FolderOptions o;
        o.dataDir = root / "data";
        o.configDir = root / "config";
        ASSERT_TRUE(engine::Folders::configure(o).ok());
        engine::Preferences::resetShared();
    }
    void TearDown() override {
        engine::Preferences::resetShared();
        engine::Folders::resetForTests();
        std::filesystem::remove_all(root);
    }
    engine::Preferences& prefs() { return engine::Preferences::shared(); }
    std::filesystem::path root;
};

TEST(LanguageCodesTable, IndexToCodeAndBack) {
    const char* codes[] = {"en", "it", "zh", "ru", "fr", "ja", "pt", "de", "es"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(LanguageCodes::getLanguageCode(i), codes[i]);
        EXPECT_EQ(LanguageCodes::getLanguageIdxFromLanguageCode(codes[i]), i);
    }
}

TEST(LanguageCodesTable, OutOfRangeIndexAndUnknownCodeFallBackToEnglish) {
    for (int i : {-1, 9, 100, -2147483647 - 1}) EXPECT_EQ(LanguageCodes::getLanguageCode(i), "en") << i;
    for (const char* c : {"", "EN", "It", "xx", "english", " it"})
        EXPECT_EQ(LanguageCodes::getLanguageIdxFromLanguageCode(c), 0) << c;
}

TEST(LanguageCodesTable, TrueIsCaseInsensitiveAndIgnoresBlanks) {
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
    ASSERT_TRUE(prefs().setString("USE_LANGUAGE_CODE", "false").ok());
    EXPECT_FALSE(LanguageCodes::getIfWantTranslate());
}

}  // namespace
