#include "play/LevelPlaySettings.h"

#include <charconv>
#include <optional>

#include "engine/ui/ColorPicker.h"

namespace forgeon::play {

namespace {

constexpr std::string_view kSkyLine = "USE_SKY_FOR_LEVEL=";
constexpr std::string_view kLightLine = "LEVEL_LIGHT_COLOR=";
constexpr std::string_view kEnvironmentLine = "LEVEL_ENVIRONMENT_COLOR=";
constexpr std::string_view kFogOn = "USE_FOG_ON_SCENE=TRUE";
constexpr std::string_view kDefaultColour = "ECFAFF";
constexpr engine::Color kEnvironmentFallback{255 / 255.0f, 222 / 255.0f, 187 / 255.0f, 1};

// The text between the value's first "=" and its next one; empty without "=".
std::string_view afterFirstEquals(std::string_view value) {
    auto eq = value.find('=');
    if (eq == std::string_view::npos) return {};
    value = value.substr(eq + 1);
    return value.substr(0, value.find('='));
}

template <class Fn>
void forEachLevelValue(const storage::OrderedDictionary& d, const std::string& prefix, Fn&& fn) {
    for (const auto& [key, value] : d)
        if (key.find(prefix) != std::string::npos) fn(value);
}

std::optional<engine::Color> html(std::string_view digits) {
    return engine::parseHtmlColor("#" + std::string(digits));
}

}  // namespace

std::string levelKeyPrefix(std::string_view sceneType, int level) {
    return std::string(sceneType) + "_LEVEL_DATA_" + std::to_string(level) + "_";
}

bool getDictioraryKeyForItem(std::string_view sceneType, std::string_view level, std::string_view line,
                             const storage::OrderedDictionary& dictionaryGameData, bool IS_ENEMY_SPAWN_DATA) {
    if (IS_ENEMY_SPAWN_DATA) return false;
    const std::string prefix = std::string(sceneType) + "_LEVEL_DATA_" + std::string(level) + "_";
    bool found = false;
    forEachLevelValue(dictionaryGameData, prefix, [&](const std::string& value) { found = found || value == line; });
    return found;
}

LevelLook resolveLevelLook(const storage::OrderedDictionary& d, std::string_view sceneType, int level, int skyCount) {
    const std::string prefix = levelKeyPrefix(sceneType, level);
    std::optional<std::string> sky, light, environment;
    bool fog = false;
    forEachLevelValue(d, prefix, [&](const std::string& value) {
        if (!sky && value.find(kSkyLine) != std::string::npos) sky = std::string(afterFirstEquals(value));
        if (value.find(kLightLine) != std::string::npos) light = std::string(afterFirstEquals(value));
        if (value.find(kEnvironmentLine) != std::string::npos) environment = std::string(afterFirstEquals(value));
        if (value.find(kFogOn) != std::string::npos) fog = true;
    });

    LevelLook look;
    if (sky) {
        int index = 0;
        auto [end, ec] = std::from_chars(sky->data(), sky->data() + sky->size(), index);
        bool number = ec == std::errc{} && end == sky->data() + sky->size();
        // An index the sky list does not hold falls back to the first sky.
        look.skyIndex = number && index >= 0 && index < skyCount ? index : 0;
    }
    const engine::Color defaultColour = *html(kDefaultColour);
    look.lightColor = html(light.value_or(std::string(kDefaultColour))).value_or(defaultColour);
    look.ambientColor = html(environment.value_or(std::string(kDefaultColour))).value_or(kEnvironmentFallback);
    look.fog = fog;
    return look;
}

bool levelHasExactValue(const storage::OrderedDictionary& d, std::string_view sceneType, int level,
                        std::string_view value) {
    return getDictioraryKeyForItem(sceneType, std::to_string(level), value, d, false);
}

}  // namespace forgeon::play
