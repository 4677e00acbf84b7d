#pragma once
// The catalogue: authored data shipped with the application (enemies, player characters,
// weapons, environments, default colours, avatars, icons, translation tables). One instance is
// loaded at start-up (see CatalogueLoader.h) and registered as the resource
// "GameDataScriptableDefault"; it is read-only at run time except `downloadedGameData`.
// Picture and template fields hold resource names.

#include "storage/Environment.h"
#include "storage/OrderedDictionary.h"

#include <string>
#include <string_view>
#include <vector>

namespace forgeon::storage {

// Fragments of the questions composed at run time.
enum class TranslateManualIDX : int {
    YouAreCreatingANew = 0,
    GameLevelCode = 1,
    OnScene = 2,
    DoYouConfirm = 3,
    LogoutFromCurrentName = 4,
    YouAreDeletingGameLevel = 5,
    ANDFOLLOWINGStartingType = 6,
};

struct TranslateOriginalEnData {
    std::string lang;             // two-letter language code
    std::string labelObjectName;  // name of the label's scene object
    std::string labelvalue;       // text shown
};

struct TranslateOriginalEnDataAddManual {
    TranslateManualIDX enumIdx = TranslateManualIDX::YouAreCreatingANew;
    std::string lang;
    std::string idxLabelName;  // descriptive only; never used for look-up
    std::string labelvalue;
};

// The introduction text in each language.
struct BasicInfoAtStart {
    std::string EN_info, FR_info, JP_info, CI_info, DE_info, PR_info, RU_info, SP_info, IT_info;

    // The text for a language code ("en", "it", "zh", "ru", "fr", "ja", "pt", "de", "es");
    // English for any other code.
    const std::string& forLanguageCode(std::string_view code) const;
};

// The game carried by a released build.
struct DownloadedGameData {
    std::string uniqueId;
    std::string gameName;
    OrderedDictionary generalDataDict;            // filled at run time
    std::vector<std::string> gameDataListGlobal;  // each one package entry as key "?" value
};

struct DefaultGameLevelData {
    std::string levelType{namesOf(Environment::Desert).code};
    std::string defaultHexLight;        // hexadecimal digits without "#"
    std::string defaultHexEnvironment;  // the same form
};

struct UserPlayerCharacterData {
    std::string CharacterName;
    std::string CharacterCode;  // the code the character's choice button carries
    std::string CharacterWeaponName;
    std::string CharacterWeaponPowerFactor;
    std::string CharacterTemplate;  // template name
    std::string CharacterImage;     // picture name
};

struct UserPlayerWeaponsData {
    std::string weaponName;
    std::string weaponCode;   // decimal stuff code
    std::string weaponImage;  // picture name
    bool hasThisWeaponCartrige = false;
};

struct UserEnemiesData {
    enum class EnemyType : int { Zombi = 0, Soldier = 1 };

    std::string EnemyName;
    std::string EnemyCode;      // decimal enemy code
    std::string EnemyTemplate;  // template spawned in play
    EnemyType enemyType = EnemyType::Zombi;
    std::string EnemyImage;  // picture name
};

struct LevelsData {
    std::string name;        // scene-type code
    std::string levelImage;  // picture name
    std::string sceneName;   // shown as the environment's title
    int levelCode = 0;
};

struct GameDataScriptable {
    std::vector<TranslateOriginalEnData> translateOriginalEnData;
    std::vector<TranslateOriginalEnDataAddManual> translateOriginalEnDataAddManual;
    BasicInfoAtStart basicInfoAtStart;
    DownloadedGameData downloadedGameData;
    std::vector<DefaultGameLevelData> defaultGameLevelData;
    std::vector<UserPlayerCharacterData> userPlayerCharacterData;
    std::vector<UserPlayerWeaponsData> userPlayerWeaponsData;
    std::vector<UserEnemiesData> userEnemiesData;
    std::vector<LevelsData> levelDataList;
    std::vector<std::string> defaulAvatarList;     // picture names, by avatar number
    std::vector<std::string> defaultIconTextures;  // picture names, by icon code
    int getScreenShootMultiplier = 1;
    bool usePhpWebToSendMail = true;

    // Linear look-ups taking the first match; nullptr when nothing matches.
    const UserEnemiesData* findEnemy(std::string_view enemyCode) const;
    const UserPlayerCharacterData* findCharacter(std::string_view characterCode) const;
    const UserPlayerWeaponsData* findWeapon(std::string_view weaponCode) const;
    const UserPlayerWeaponsData* findWeapon(int stuffCode) const;
    const DefaultGameLevelData* findDefaultLevelData(std::string_view levelType) const;
    const LevelsData* findLevelsData(std::string_view sceneTypeCode) const;
    // A code not in the catalogue counts as a weapon without cartridges.
    bool weaponHasCartrige(int stuffCode) const;
};

}  // namespace forgeon::storage
