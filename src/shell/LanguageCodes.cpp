/*
 * Translates between drop-down positions and language codes through the order of kCodes, and
 * leaves the reading of the stored choice to Captions.
 */
#include "shell/LanguageCodes.h"

#include "engine/platform/Preferences.h"
#include "ui/Captions.h"

namespace forgeon::shell {

bool LanguageCodes::readsAsTrue(std::string_view value) { return forgeon::ui::Captions::readsAsTrue(value); }

bool LanguageCodes::getIfWantTranslate() {
    return readsAsTrue(engine::Preferences::shared().getString(kUseLanguageCodeKey));
}

std::string LanguageCodes::getLanguageCode(int index) {
    // The range is tested on the signed value, before the cast to size_t. Index 3 gives "ru",
    // while -1 and 9 give "en".
    if (index < 1 || index >= static_cast<int>(kCodes.size())) return std::string(kCodes[0]);
    return std::string(kCodes[static_cast<std::size_t>(index)]);
}

int LanguageCodes::getLanguageIdxFromLanguageCode(std::string_view code) {
    for (std::size_t i = 0; i < kCodes.size(); ++i)
        if (kCodes[i] == code) return static_cast<int>(i);
    return 0;
}

std::string LanguageCodes::targetLanguage() { return forgeon::ui::Captions::targetLanguage(); }

std::string LanguageCodes::getTranslateValueFromManualIdx(
    std::string_view code, forgeon::storage::TranslateManualIDX index,
    const std::vector<forgeon::storage::TranslateOriginalEnDataAddManual>& table) {
    // Table order decides between duplicates, and there is no fallback to another language.
    for (const auto& record : table)
        if (record.enumIdx == index && record.lang == code) return record.labelvalue;
    return {};
}

}  // namespace forgeon::shell
