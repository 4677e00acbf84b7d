#pragma once
// The interface languages, in the order of the language drop-downs, and the two preferences that
// hold the choice ("LANGUAGE_CODE", "USE_LANGUAGE_CODE").

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "storage/GameDataScriptable.h"
#include "storage/PreferenceKeys.h"

namespace forgeon::shell {

class LanguageCodes {
public:
    static constexpr std::string_view kLanguageCodeKey = forgeon::storage::PreferenceKeys::LANGUAGE_CODE;
    static constexpr std::string_view kUseLanguageCodeKey = forgeon::storage::PreferenceKeys::USE_LANGUAGE_CODE;
    // Index = drop-down position.
    static constexpr std::array<std::string_view, 9> kCodes = {"en", "it", "zh", "ru", "fr", "ja", "pt", "de", "es"};

    // Whether translation is wanted: "USE_LANGUAGE_CODE" reads true (case-insensitive, blanks ignored).
    static bool getIfWantTranslate();
    // The code of a drop-down index; any index outside 1 to 8 gives "en".
    static std::string getLanguageCode(int index);
    // The drop-down index of a code; an absent or unknown code gives 0.
    static int getLanguageIdxFromLanguageCode(std::string_view code);
    // The text of the first manual fragment with this index and exactly this code; empty when none.
    static std::string getTranslateValueFromManualIdx(
        std::string_view code, forgeon::storage::TranslateManualIDX index,
        const std::vector<forgeon::storage::TranslateOriginalEnDataAddManual>& table);
    // The language labels are shown in: "LANGUAGE_CODE" when translation is wanted, else "en".
    static std::string targetLanguage();
    // The same test as getIfWantTranslate on a stored value.
    static bool readsAsTrue(std::string_view value);
};

}  // namespace forgeon::shell
