#include "shell/LanguageCodes.h"

#include <cctype>

#include "engine/platform/Preferences.h"

namespace forgeon::shell {

bool LanguageCodes::readsAsTrue(std::string_view value) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!value.empty() && blank(value.front())) value.remove_prefix(1);
    while (!value.empty() && blank(value.back())) value.remove_suffix(1);
    if (value.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(value[i])) != "true"[i]) return false;
    return true;
}

bool LanguageCodes::getIfWantTranslate() {
    return readsAsTrue(engine::Preferences::shared().getString(kUseLanguageCodeKey));
}

std::string LanguageCodes::getLanguageCode(int index) {
    if (index < 1 || index >= static_cast<int>(kCodes.size())) return std::string(kCodes[0]);
    return std::string(kCodes[static_cast<std::size_t>(index)]);
}

int LanguageCodes::getLanguageIdxFromLanguageCode(std::string_view code) {
    for (std::size_t i = 0; i < kCodes.size(); ++i)
        if (kCodes[i] == code) return static_cast<int>(i);
    return 0;
}

std::string LanguageCodes::targetLanguage() {
    if (!getIfWantTranslate()) return std::string(kCodes[0]);
    return engine::Preferences::shared().getString(kLanguageCodeKey);
}

std::string LanguageCodes::getTranslateValueFromManualIdx(
    std::string_view code, forgeon::storage::TranslateManualIDX index,
    const std::vector<forgeon::storage::TranslateOriginalEnDataAddManual>& table) {
    for (const auto& record : table)
        if (record.enumIdx == index && record.lang == code) return record.labelvalue;
    return {};
}

}  // namespace forgeon::shell
