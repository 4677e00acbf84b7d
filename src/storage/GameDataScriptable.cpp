/*
 * Answers look-ups in the loaded catalogue by scanning its lists from the front. The look-ups by
 * code share one template helper and differ only in the list and field they pass. A result points
 * into the catalogue's own vector, so callers must test it for null and must not keep it across a
 * change to that list.
 */
#include "storage/GameDataScriptable.h"

#include <algorithm>

namespace forgeon::storage {
namespace {

// `field` is a pointer to member, which lets one search serve different record types. When two
// records carry the same code, the earlier one hides the later.
template <class Record, class Field>
const Record* firstWhere(const std::vector<Record>& list, Field field, std::string_view wanted) {
    auto it = std::find_if(list.begin(), list.end(), [&](const Record& r) { return r.*field == wanted; });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

// The match is exact and case-sensitive, so "IT" or "it-IT" gets the English text.
const std::string& BasicInfoAtStart::forLanguageCode(std::string_view code) const {
    if (code == "it") return IT_info;
    if (code == "zh") return CI_info;
    if (code == "ru") return RU_info;
    if (code == "fr") return FR_info;
    if (code == "ja") return JP_info;
    if (code == "pt") return PR_info;
    if (code == "de") return DE_info;
    if (code == "es") return SP_info;
    return EN_info;
}

const UserEnemiesData* GameDataScriptable::findEnemy(std::string_view enemyCode) const {
    return firstWhere(userEnemiesData, &UserEnemiesData::EnemyCode, enemyCode);
}

const UserPlayerCharacterData* GameDataScriptable::findCharacter(std::string_view characterCode) const {
    return firstWhere(userPlayerCharacterData, &UserPlayerCharacterData::CharacterCode, characterCode);
}

const UserPlayerWeaponsData* GameDataScriptable::findWeapon(std::string_view weaponCode) const {
    return firstWhere(userPlayerWeaponsData, &UserPlayerWeaponsData::weaponCode, weaponCode);
}

// Codes are held as text: 7 is looked up as "7", and an entry written "07" would not match.
const UserPlayerWeaponsData* GameDataScriptable::findWeapon(int stuffCode) const {
    return findWeapon(std::to_string(stuffCode));
}

const DefaultGameLevelData* GameDataScriptable::findDefaultLevelData(std::string_view levelType) const {
    return firstWhere(defaultGameLevelData, &DefaultGameLevelData::levelType, levelType);
}

const LevelsData* GameDataScriptable::findLevelsData(std::string_view sceneTypeCode) const {
    return firstWhere(levelDataList, &LevelsData::name, sceneTypeCode);
}

bool GameDataScriptable::weaponHasCartrige(int stuffCode) const {
    const UserPlayerWeaponsData* weapon = findWeapon(stuffCode);
    return weapon && weapon->hasThisWeaponCartrige;
}

}  // namespace forgeon::storage
