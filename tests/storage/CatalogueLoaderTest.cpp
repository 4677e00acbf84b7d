/*
 * Checks the catalogue in two parts: the parser's behaviour on small JSON texts, and the content
 * of the catalogue file in the source tree. The parse tests cover field types, defaults, lookups
 * and the wording of refusals, where a message carries the source name and the path of the bad
 * field. The content tests share one catalogue, loaded once for the suite, and compare it with the
 * picture files, the scene list and nine languages. They only read it, so their order does not
 * matter.
 */
#include "storage/CatalogueLoader.h"
#include "storage/ListOfGameScenesCode.h"

#include "TempFolder.h"

#include <set>

namespace {

using forgeon::storage::GameDataScriptable;
using forgeon::storage::loadCatalogue;
using forgeon::storage::parseCatalogue;
using forgeon::storage::TranslateManualIDX;
using forgeon::storage::UserEnemiesData;

// One record of each kind is enough here; fields left out of a record are as important as those
// present, since they must keep their defaults.
TEST(CatalogueParse, ReadsEveryKindOfField) {
    auto c = parseCatalogue(R"({
        "translateOriginalEnData": [{"lang": "fr", "labelObjectName": "TextA", "labelvalue": "Bonjour"}],
        "translateOriginalEnDataAddManual": [{"enumIdx": 6, "lang": "de", "idxLabelName": "x", "labelvalue": "und"}],
        "basicInfoAtStart": {"EN_info": "hello", "JP_info": "こんにちは"},
        "downloadedGameData": {"uniqueId": "u1", "gameName": "G", "generalDataDict": {"b": "2", "a": "1"},
                               "gameDataListGlobal": ["K?V"]},
        "defaultGameLevelData": [{"defaultHexLight": "FFFFFFFF"}],
        "userPlayerCharacterData": [{"CharacterCode": "7", "CharacterImage": "pic"}],
        "userPlayerWeaponsData": [{"weaponCode": "3", "hasThisWeaponCartrige": true}],
        "userEnemiesData": [{"EnemyCode": "4", "enemyType": 1}],
        "levelDataList": [{"name": "CAVE", "sceneName": "CaveScene", "levelCode": 2}],
        "defaulAvatarList": ["a0", "a1"],
        "defaultIconTextures": ["i0"],
        "getScreenShootMultiplier": 2,
        "usePhpWebToSendMail": false
    })");
    ASSERT_TRUE(c.ok()) << c.error();
    EXPECT_EQ(c->translateOriginalEnData.at(0).labelvalue, "Bonjour");
    // The JSON holds the plain number 6, which has to arrive as the enumerator and not as an
    // integer.
    EXPECT_EQ(c->translateOriginalEnDataAddManual.at(0).enumIdx, TranslateManualIDX::ANDFOLLOWINGStartingType);
    // The code "ja" must reach the text stored under JP_info, so the language code and the field
    // prefix are not the same; an unknown code such as "xx" falls back to the EN_info text.
    EXPECT_EQ(c->basicInfoAtStart.forLanguageCode("ja"), "こんにちは");
    EXPECT_EQ(c->basicInfoAtStart.forLanguageCode("xx"), "hello");
    // The source lists "b" before "a"; a sorted map would put "a" first, so this shows that file
    // order is kept.
    EXPECT_EQ(c->downloadedGameData.generalDataDict.entries().front().first, "b");
    EXPECT_EQ(c->downloadedGameData.gameDataListGlobal, std::vector<std::string>{"K?V"});
    EXPECT_EQ(c->defaultGameLevelData.at(0).levelType, "DESERT");  // default kept
    EXPECT_EQ(c->findEnemy("4")->enemyType, UserEnemiesData::EnemyType::Soldier);
    // The weapon code is the text "3" in the JSON but is looked up by the number 3.
    EXPECT_TRUE(c->weaponHasCartrige(3));
    EXPECT_FALSE(c->weaponHasCartrige(99));  // unknown code: no cartridges
    EXPECT_EQ(c->findLevelsData("CAVE")->levelCode, 2);
    // The only level colours record kept the default type DESERT, so VOLCANO has no match and the
    // lookup answers with a null pointer.
    EXPECT_EQ(c->findDefaultLevelData("VOLCANO"), nullptr);
    EXPECT_EQ(c->findCharacter("7")->CharacterImage, "pic");
    EXPECT_EQ(c->getScreenShootMultiplier, 2);
    EXPECT_FALSE(c->usePhpWebToSendMail);
}

// No field is compulsory: an empty object parses, lists stay empty, and the multiplier becomes 1,
// the lowest value the parser accepts.
TEST(CatalogueParse, EmptyObjectGivesTheDefaults) {
    auto c = parseCatalogue("{}");
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c->getScreenShootMultiplier, 1);
    EXPECT_TRUE(c->usePhpWebToSendMail);
    EXPECT_TRUE(c->userEnemiesData.empty());
}

// Repeated codes are not a parse error. The lookup returns the earlier record, so a later one with
// the same code cannot be reached through findEnemy.
TEST(CatalogueParse, FirstMatchWins) {
    auto c = parseCatalogue(R"({"userEnemiesData": [{"EnemyCode": "1", "EnemyName": "first"},
                                                     {"EnemyCode": "1", "EnemyName": "second"}]})");
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c->findEnemy("1")->EnemyName, "first");
}

// One refused input; name becomes the test's suffix, so it has to be a valid identifier, and
// reasonPart needs to be only a piece of the message.
struct BadCatalogue {
    const char* name;
    const char* json;
    const char* reasonPart;
};

class CatalogueRefusal : public ::testing::TestWithParam<BadCatalogue> {};

TEST_P(CatalogueRefusal, NamesTheOffendingField) {
    // The second argument is the name that the error message gives for the source of the text.
    auto c = parseCatalogue(GetParam().json, "test.json");
    ASSERT_FALSE(c.ok());
    EXPECT_NE(c.error().find("test.json"), std::string::npos) << c.error();
    EXPECT_NE(c.error().find(GetParam().reasonPart), std::string::npos) << c.error();
}

// Paths start at $ for the root and add .field or [index], so the first enemy's code is
// $.userEnemiesData[0].EnemyCode. The cases go from broken syntax through wrong types to values
// out of range: enemyType 2 is one above the highest enumerator, and 99999999999 does not fit in
// 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueRefusal,
    ::testing::Values(BadCatalogue{"NotJson", "{\"a\": ", "not valid JSON"},
                      BadCatalogue{"NotObject", "[1, 2]", "$: expected an object"},
                      BadCatalogue{"ListIsText", R"({"userEnemiesData": "x"})", "$.userEnemiesData: expected a list"},
                      BadCatalogue{"RecordIsText", R"({"userEnemiesData": ["x"]})", "$.userEnemiesData[0]: expected an object"},
                      BadCatalogue{"CodeIsNumber", R"({"userEnemiesData": [{"EnemyCode": 4}]})",
                                   "$.userEnemiesData[0].EnemyCode: expected text"},
                      BadCatalogue{"EnemyTypeTooHigh", R"({"userEnemiesData": [{"enemyType": 2}]})",
                                   "enemyType: value 2 is not between 0 and 1"},
                      BadCatalogue{"ManualIndexNegative", R"({"translateOriginalEnDataAddManual": [{"enumIdx": -1}]})",
                                   "enumIdx: value -1"},
                      BadCatalogue{"FlagIsText", R"({"usePhpWebToSendMail": "yes"})", "expected true or false"},
                      BadCatalogue{"HugeInteger", R"({"levelDataList": [{"levelCode": 99999999999}]})", "out of range"},
                      BadCatalogue{"ZeroMultiplier", R"({"getScreenShootMultiplier": 0})", "must be 1 or more"},
                      BadCatalogue{"DictValueNotText", R"({"downloadedGameData": {"generalDataDict": {"k": 1}}})",
                                   "generalDataDict.k: expected text"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CatalogueLoad, MissingFileIsAClearError) {
    forgeon::testing::TempFolder dir;
    auto c = loadCatalogue(dir / "none.json");
    ASSERT_FALSE(c.ok());
    EXPECT_NE(c.error().find("none.json"), std::string::npos);
}

TEST(CatalogueLoad, AssetFolderFollowsTheEnvironment) {
    const char* old = std::getenv("FORGEON_ASSET_DIR");
    // Copied at once, because the pointer from getenv may no longer be valid after the setenv and
    // unsetenv calls below.
    std::string keep = old ? old : "";
    ::setenv("FORGEON_ASSET_DIR", "/somewhere/assets", 1);
    EXPECT_EQ(forgeon::storage::defaultCataloguePath(), "/somewhere/assets/GameDataScriptableDefault.json");
    EXPECT_EQ(forgeon::storage::pictureFolder(), "/somewhere/assets/pictures");
    ::unsetenv("FORGEON_ASSET_DIR");
    // With the variable unset, the folder compiled in as FORGEON_DEFAULT_ASSET_DIR is used.
    EXPECT_EQ(forgeon::storage::assetFolder(), std::filesystem::path(FORGEON_DEFAULT_ASSET_DIR));
    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (old) ::setenv("FORGEON_ASSET_DIR", keep.c_str(), 1);
}

// The shipped catalogue: everything the scenes, the editor and the translations rely on.
class ShippedCatalogue : public ::testing::Test {
protected:
    // Runs once before the suite's first test. A failed ASSERT returns early and leaves catalogue
    // null, which is why each test below checks the pointer before using it.
    static void SetUpTestSuite() {
        auto c = loadCatalogue(std::filesystem::path(FORGEON_SOURCE_DIR) / "assets" / "GameDataScriptableDefault.json");
        ASSERT_TRUE(c.ok()) << c.error();
        catalogue = new GameDataScriptable(std::move(*c));
    }
    static void TearDownTestSuite() {
        delete catalogue;
        catalogue = nullptr;
    }
    // Catalogue entries name pictures without folder or extension. An empty name is refused first,
    // since it would otherwise turn into a search for ".png".
    static bool pictureExists(const std::string& name) {
        return !name.empty() &&
               std::filesystem::is_regular_file(std::filesystem::path(FORGEON_SOURCE_DIR) / "assets" / "pictures" /
                                                (name + ".png"));
    }
    static inline GameDataScriptable* catalogue = nullptr;
    static constexpr const char* kLanguages[] = {"en", "it", "zh", "ru", "fr", "ja", "pt", "de", "es"};
};

TEST_F(ShippedCatalogue, EnemiesOfBothTypesWithPictures) {
    ASSERT_NE(catalogue, nullptr);
    std::set<std::string> codes;
    std::set<int> types;
    for (const auto& e : catalogue->userEnemiesData) {
        // insert().second is false for a code already seen; such an enemy would be hidden behind
        // the first one in findEnemy.
        EXPECT_TRUE(codes.insert(e.EnemyCode).second) << "duplicate enemy code " << e.EnemyCode;
        EXPECT_FALSE(e.EnemyCode.empty() || e.EnemyCode.find_first_not_of("0123456789") != std::string::npos);
        EXPECT_FALSE(e.EnemyTemplate.empty());
        EXPECT_TRUE(pictureExists(e.EnemyImage)) << e.EnemyImage;
        types.insert(static_cast<int>(e.enemyType));
    }
    EXPECT_GE(catalogue->userEnemiesData.size(), 4u);
    // Equality with the set {0, 1} demands at least one enemy of each type, and no other type.
    EXPECT_EQ(types, (std::set<int>{0, 1}));
}

TEST_F(ShippedCatalogue, CharactersWithCodesAndPictures) {
    ASSERT_NE(catalogue, nullptr);
    EXPECT_GE(catalogue->userPlayerCharacterData.size(), 2u);
    for (const auto& ch : catalogue->userPlayerCharacterData) {
        EXPECT_FALSE(ch.CharacterCode.empty());
        EXPECT_FALSE(ch.CharacterTemplate.empty());
        EXPECT_TRUE(pictureExists(ch.CharacterImage)) << ch.CharacterImage;
    }
}

TEST_F(ShippedCatalogue, AWeaponForEveryStuffCode) {
    ASSERT_NE(catalogue, nullptr);
    std::vector<int> codes;
    // The codes wanted are 0 to 13 and 1000 to 1002, 17 in all.
    for (int c = 0; c <= 13; ++c) codes.push_back(c);
    for (int c : {1000, 1001, 1002}) codes.push_back(c);
    int withCartridges = 0;
    for (int code : codes) {
        const auto* w = catalogue->findWeapon(code);
        // Must be an ASSERT, because the next lines dereference the pointer.
        ASSERT_NE(w, nullptr) << "no weapon for stuff code " << code;
        EXPECT_TRUE(pictureExists(w->weaponImage)) << w->weaponImage;
        withCartridges += w->hasThisWeaponCartrige ? 1 : 0;
    }
    // Both kinds of weapon must occur: between 1 and 16 of the 17 codes have cartridges.
    EXPECT_GT(withCartridges, 0);
    EXPECT_LT(withCartridges, static_cast<int>(codes.size()));
}

TEST_F(ShippedCatalogue, EverySceneTypeHasAnEnvironmentAndDefaultColours) {
    ASSERT_NE(catalogue, nullptr);
    for (const auto& scene : forgeon::storage::ListOfGameScenesCode::all) {
        // The scene code is matched against the level's name, and the level must then agree with
        // the scene list on which scene it opens.
        const auto* level = catalogue->findLevelsData(scene.code);
        ASSERT_NE(level, nullptr) << scene.code;
        EXPECT_EQ(level->sceneName, scene.sceneName);
        EXPECT_TRUE(pictureExists(level->levelImage)) << level->levelImage;
        const auto* colours = catalogue->findDefaultLevelData(scene.code);
        ASSERT_NE(colours, nullptr) << scene.code;
        for (const auto& hex : {colours->defaultHexLight, colours->defaultHexEnvironment}) {
            // Six hex digits or eight, with no leading # since only hex digits pass the next
            // check.
            EXPECT_TRUE(hex.size() == 6 || hex.size() == 8) << hex;
            EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEFabcdef"), std::string::npos) << hex;
        }
    }
}

TEST_F(ShippedCatalogue, AvatarsAndIconsArePictures) {
    ASSERT_NE(catalogue, nullptr);
    EXPECT_GE(catalogue->defaulAvatarList.size(), 10u);
    EXPECT_GE(catalogue->defaultIconTextures.size(), 10u);
    for (const auto& list : {catalogue->defaulAvatarList, catalogue->defaultIconTextures})
        for (const auto& name : list) EXPECT_TRUE(pictureExists(name)) << name;
    // These names are fixed here and not taken from the catalogue; they must match the picture
    // files letter for letter, "platfomIOS" included.
    for (const char* platform :
         {"platformAndroid", "platfomIOS", "platformMac", "platformWindows", "platformWebGL", "platformUnknown"})
        EXPECT_TRUE(pictureExists(platform)) << platform;
}

TEST_F(ShippedCatalogue, EveryLabelAndFragmentInAllNineLanguages) {
    ASSERT_NE(catalogue, nullptr);
    std::set<std::string> labels;
    // Labels are gathered from all rows, whatever their language, so a label that exists in just
    // one language is still demanded in the other eight.
    for (const auto& r : catalogue->translateOriginalEnData) labels.insert(r.labelObjectName);
    EXPECT_GE(labels.size(), 10u);
    for (const auto& label : labels) {
        for (const char* lang : kLanguages) {
            auto it = std::find_if(catalogue->translateOriginalEnData.begin(), catalogue->translateOriginalEnData.end(),
                                   [&](const auto& r) { return r.labelObjectName == label && r.lang == lang; });
            ASSERT_NE(it, catalogue->translateOriginalEnData.end()) << label << " " << lang;
            EXPECT_FALSE(it->labelvalue.empty());
        }
    }
    // Fragments 0 to 6 need exactly one filled row per language. Blank rows are not counted, so a
    // blank one gives 0 and a repeated one gives 2, and both fail.
    for (int idx = 0; idx <= 6; ++idx) {
        for (const char* lang : kLanguages) {
            int found = 0;
            for (const auto& r : catalogue->translateOriginalEnDataAddManual)
                if (static_cast<int>(r.enumIdx) == idx && r.lang == lang && !r.labelvalue.empty()) ++found;
            EXPECT_EQ(found, 1) << "fragment " << idx << " " << lang;
        }
    }
    for (const char* lang : kLanguages) EXPECT_FALSE(catalogue->basicInfoAtStart.forLanguageCode(lang).empty()) << lang;
}

}  // namespace
