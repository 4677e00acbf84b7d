/*
 * Reads a level's settings out of the flat package dictionary by walking the entries whose key
 * contains the level's prefix. resolveLevelLook collects raw texts and numbers in one walk and
 * converts them afterwards, so missing and malformed entries both end in a default.
 * getDictioraryKeyForItem uses the same walk to test for one exact value, and levelHasExactValue
 * is a shorthand for it. No state is kept between calls.
 */
#include "play/LevelPlaySettings.h"

#include <charconv>
#include <optional>

#include "engine/ui/ColorPicker.h"
#include "storage/formats/FogChoices.h"
#include "storage/formats/GamePackage.h"
#include "storage/formats/LevelFileKeys.h"
#include "storage/formats/NameFields.h"

namespace forgeon::play {

namespace {

using Keys = storage::LevelFileKeys;
constexpr std::string_view kDefaultColour = "ECFAFF";
constexpr engine::Color kEnvironmentFallback{255 / 255.0f, 222 / 255.0f, 187 / 255.0f, 1};

// The prefix may stand anywhere in the key, not just at its front. Values arrive in the
// dictionary's iteration order, which the first-entry and last-entry rules of resolveLevelLook
// depend on.
template <class Fn>
void forEachLevelValue(const storage::OrderedDictionary& d, const std::string& prefix, Fn&& fn) {
    for (const auto& [key, value] : d)
        if (key.find(prefix) != std::string::npos) fn(value);
}

std::optional<engine::Color> html(std::string_view digits) {
    return engine::parseHtmlColor("#" + std::string(digits));
}

}  // namespace

bool getDictioraryKeyForItem(std::string_view sceneType, std::string_view level, std::string_view line,
                             const storage::OrderedDictionary& dictionaryGameData, bool IS_ENEMY_SPAWN_DATA) {
    if (IS_ENEMY_SPAWN_DATA) return false;
    // The text becomes a number first so that the prefix is built just as in resolveLevelLook;
    // text that is no plain number matches nothing.
    auto levelNumber = storage::NameFields::plainNumber(level);
    if (!levelNumber) return false;
    const std::string prefix = storage::GamePackageKeys::levelKeyPrefix(sceneType, *levelNumber);
    bool found = false;
    forEachLevelValue(dictionaryGameData, prefix, [&](const std::string& value) { found = found || value == line; });
    return found;
}

LevelLook resolveLevelLook(const storage::OrderedDictionary& d, std::string_view sceneType, int level, int skyCount) {
    const std::string prefix = storage::GamePackageKeys::levelKeyPrefix(sceneType, level);
    std::optional<std::string> sky, light, environment;
    bool fog = false;
    int fogDensity = storage::FogChoices::kDefaultDensity, fogStart = storage::FogChoices::kDefaultStart;
    forEachLevelValue(d, prefix, [&](const std::string& value) {
        if (!sky && value.find(Keys::Sky) != std::string::npos) sky = storage::NameFields::valueAfterFirst(value);
        if (value.find(Keys::LightColor) != std::string::npos) light = storage::NameFields::valueAfterFirst(value);
        if (value.find(Keys::EnvironmentColor) != std::string::npos) environment = storage::NameFields::valueAfterFirst(value);
        if (value.find(Keys::FogOn) != std::string::npos) fog = true;
        if (value.find(Keys::FogDensity) != std::string::npos)
            if (auto v = storage::FogChoices::valueOf(value)) fogDensity = *v;
        if (value.find(Keys::FogStart) != std::string::npos)
            if (auto v = storage::FogChoices::valueOf(value)) fogStart = *v;
    });

    LevelLook look;
    if (sky) {
        int index = 0;
        // from_chars stops at the first character that cannot belong to the number, so the end is
        // compared too: with five skies "4" gives 4, while "5" and "3a" give 0.
        auto [end, ec] = std::from_chars(sky->data(), sky->data() + sky->size(), index);
        bool number = ec == std::errc{} && end == sky->data() + sky->size();
        // An index the sky list does not hold falls back to the first sky.
        look.skyIndex = number && index >= 0 && index < skyCount ? index : 0;
    }
    // Dereferenced without a check, so kDefaultColour must stay a text that parseHtmlColor
    // accepts.
    const engine::Color defaultColour = *html(kDefaultColour);
    look.lightColor = html(light.value_or(std::string(kDefaultColour))).value_or(defaultColour);
    look.ambientColor = html(environment.value_or(std::string(kDefaultColour))).value_or(kEnvironmentFallback);
    look.fog = fog;
    // The entry counts thousandths: 35 becomes 0.035 per metre.
    look.fogDensity = static_cast<float>(fogDensity) / 1000.0f;
    look.fogStart = static_cast<float>(fogStart);
    return look;
}

bool levelHasExactValue(const storage::OrderedDictionary& d, std::string_view sceneType, int level,
                        std::string_view value) {
    return getDictioraryKeyForItem(sceneType, std::to_string(level), value, d, false);
}

}  // namespace forgeon::play
