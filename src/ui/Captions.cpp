/*
 * Finds an interface text by name and language in the catalogue and fills its numbered
 * placeholders. textFor asks targetLanguage for the language and record for the text, falling back
 * to the caller's wording; formatted passes the result on to fillIn. Nothing is kept between
 * calls, so a changed language preference counts from the next lookup, but texts already handed
 * out stay as they are.
 */
#include "ui/Captions.h"

#include <cctype>

#include <spdlog/spdlog.h>

#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "storage/CatalogueLoader.h"
#include "storage/PreferenceKeys.h"

namespace forgeon::ui {

bool Captions::readsAsTrue(std::string_view value) {
    // The cast matters: isspace is undefined for a negative char, which bytes of non-English text
    // can be.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!value.empty() && blank(value.front())) value.remove_prefix(1);
    while (!value.empty() && blank(value.back())) value.remove_suffix(1);
    // Checked before the loop, so that value[i] stays in range.
    if (value.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(value[i])) != "true"[i]) return false;
    return true;
}

std::string Captions::targetLanguage() {
    using Keys = storage::PreferenceKeys;
    engine::Preferences& prefs = engine::Preferences::shared();
    if (!readsAsTrue(prefs.getString(Keys::USE_LANGUAGE_CODE))) return "en";
    return prefs.getString(Keys::LANGUAGE_CODE);
}

const std::string* Captions::record(std::string_view name, const std::string& lang) {
    auto* rt = engine::Runtime::currentOrNull();
    auto catalogue = rt ? rt->resources().getAsset<storage::GameDataScriptable>(storage::kCatalogueResourceName) : nullptr;
    if (!catalogue) {
        spdlog::error("translation: the catalogue resource is missing");
        return nullptr;
    }
    // The result points into the catalogue's own record, so it must be copied before the catalogue
    // can change or go away; textFor does so at once.
    for (const auto& r : catalogue->translateOriginalEnData)
        if (r.labelObjectName == name && r.lang == lang) return &r.labelvalue;
    return nullptr;
}

std::string Captions::textFor(std::string_view name, std::string fallback) {
    const std::string* text = record(name, targetLanguage());
    return text ? *text : std::move(fallback);
}

namespace {

// `pattern` with each "{i}" whose i is below `count` replaced by `value(i)`.
template <class Value>
std::string fillPlaceholders(std::string_view pattern, std::size_t count, Value value) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The index is a single character, so only {0} to {9} can be filled. Any other character
        // gives a number outside the digits; one below '0' wraps to a huge value and so fails the
        // test against count.
        const std::size_t index = i + 2 < pattern.size() && pattern[i] == '{' && pattern[i + 2] == '}'
                                      ? static_cast<std::size_t>(pattern[i + 1] - '0')
                                      : count;
        if (index < count) {
            out += value(index);
            // Skips two characters and the loop skips the third. The inserted value is not scanned
            // again, so a "{0}" inside it stays as text. "{1} of {0}" with "7" and "3" gives "3 of
            // 7".
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace

std::string Captions::fillIn(std::string_view pattern, std::initializer_list<std::string_view> values) {
    return fillPlaceholders(pattern, values.size(), [&](std::size_t i) { return values.begin()[i]; });
}

std::string Captions::fillIn(std::string_view pattern, const std::vector<std::string>& values) {
    // The return type is spelled out because the lambda would otherwise return a copy of each
    // string.
    return fillPlaceholders(pattern, values.size(), [&](std::size_t i) -> const std::string& { return values[i]; });
}

std::string Captions::formatted(std::string_view name, std::string englishPattern,
                                std::initializer_list<std::string_view> values) {
    return fillIn(textFor(name, std::move(englishPattern)), values);
}

std::string Captions::text(const Caption& caption) { return textFor(caption.record, std::string(caption.english)); }

std::string Captions::formatted(const Caption& caption, std::initializer_list<std::string_view> values) {
    return fillIn(text(caption), values);
}

}  // namespace forgeon::ui
