#include "app/CaptionCommands.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

#include "app/ScriptObjects.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerInput.h"
#include "shell/TranslateUI.h"
#include "storage/CatalogueLoader.h"
#include "ui/Captions.h"

namespace forgeon::app {

namespace {

using Kind = ArgKind;

bool hasLetter(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80 || std::isalpha(c)) return true;
    return false;
}

// "Name", or a pattern with one "*" standing for any run of characters ("createScene_TextGame*Value").
bool matches(std::string_view pattern, std::string_view name) {
    const std::size_t star = pattern.find('*');
    if (star == std::string_view::npos) return name == pattern;
    const std::string_view head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    return name.size() >= head.size() + tail.size() && name.substr(0, head.size()) == head &&
           name.substr(name.size() - tail.size()) == tail;
}

bool isData(const engine::GameObject& label, const std::vector<std::string>& data) {
    for (const engine::GameObject* o = &label; o; o = o->parent())
        for (const std::string& pattern : data)
            if (matches(pattern, o->name())) return true;
    return false;
}

// The object whose translation shows in the label: the label's own, or its drop-down's for the
// caption that shows the chosen option.
const engine::GameObject* translatedBy(const engine::GameObject& label) {
    if (label.getComponent<shell::TranslateUI>()) return &label;
    const engine::GameObject* parent = label.parent();
    if (parent && parent->getComponent<engine::Dropdown>() && parent->getComponent<shell::TranslateUI>()) return parent;
    return nullptr;
}

bool isFieldText(const engine::GameObject& label) {
    const engine::GameObject* parent = label.parent();
    const auto* field = parent ? parent->getComponent<engine::InputField>() : nullptr;
    return field && field->textComponent.get() == label.getComponent<engine::Label>();
}

bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Adds the pieces of one English text: the runs between placeholders and line breaks, of two
// words or more or one word of six letters or more. One word that `own`, the same caption's record
// in the language looked at, holds too is that language's word as well (a name, "Version" in
// German) and tells nothing; a run of two or more English words is English in every language.
void addPieces(std::string_view rest, const std::string* own, std::vector<std::string>& pieces) {
    while (!rest.empty()) {
        std::size_t end = rest.find_first_of("{\n");
        std::string_view piece = rest.substr(0, end);
        const std::size_t next = end == std::string_view::npos ? end : rest.find_first_of("}\n", end);
        rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
        while (!piece.empty() && !isLetter(piece.front())) piece.remove_prefix(1);
        while (!piece.empty() && !isLetter(piece.back())) piece.remove_suffix(1);
        // Short single words ("Store", "Back") are too often part of a name to tell anything.
        const bool words = piece.find(' ') != std::string_view::npos;
        if (std::count_if(piece.begin(), piece.end(), isLetter) < (words ? 4 : 6)) continue;
        if (!words && own && own->find(piece) != std::string::npos) continue;
        pieces.emplace_back(piece);
    }
}

// The pieces of every English text of the catalogue, the fragments the questions are composed of
// included, as `addPieces` finds them for `lang`.
std::vector<std::string> englishPieces(const storage::GameDataScriptable& catalogue, const std::string& lang) {
    std::vector<std::string> pieces;
    for (const auto& r : catalogue.translateOriginalEnData) {
        if (r.lang != "en") continue;
        const std::string* own = nullptr;
        for (const auto& other : catalogue.translateOriginalEnData)
            if (other.lang == lang && other.labelObjectName == r.labelObjectName) own = &other.labelvalue;
        addPieces(r.labelvalue, own, pieces);
    }
    for (const auto& r : catalogue.translateOriginalEnDataAddManual) {
        if (r.lang != "en") continue;
        const std::string* own = nullptr;
        for (const auto& other : catalogue.translateOriginalEnDataAddManual)
            if (other.lang == lang && other.enumIdx == r.enumIdx) own = &other.labelvalue;
        addPieces(r.labelvalue, own, pieces);
    }
    std::sort(pieces.begin(), pieces.end());
    pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
    return pieces;
}

// The whole English captions that `lang` writes otherwise and never so ("Yes" on a question's
// button): a label that shows one of them is English however short it is.
std::set<std::string, std::less<>> englishWholes(const storage::GameDataScriptable& catalogue, const std::string& lang) {
    std::set<std::string, std::less<>> own, translatedNames, wholes;
    for (const auto& r : catalogue.translateOriginalEnData)
        if (r.lang == lang) {
            own.insert(r.labelvalue);
            translatedNames.insert(r.labelObjectName);
        }
    for (const auto& r : catalogue.translateOriginalEnData)
        if (r.lang == "en" && hasLetter(r.labelvalue) && translatedNames.count(r.labelObjectName) && !own.count(r.labelvalue))
            wholes.insert(r.labelvalue);
    return wholes;
}

// The first piece `text` holds as whole words, or nullptr.
const std::string* englishIn(std::string_view text, const std::vector<std::string>& pieces) {
    for (const std::string& piece : pieces)
        for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) {
            const std::size_t after = at + piece.size();
            if ((at == 0 || !isLetter(text[at - 1])) && (after == text.size() || !isLetter(text[after]))) return &piece;
        }
    return nullptr;
}

}  // namespace

std::vector<std::string> CaptionCommands::untranslated(engine::Runtime& runtime, const std::vector<std::string>& data) {
    std::vector<std::string> out;
    const std::string lang = ui::Captions::targetLanguage();
    auto catalogue = runtime.resources().getAsset<storage::GameDataScriptable>(storage::kCatalogueResourceName);
    const bool other = catalogue && lang != "en";
    const std::vector<std::string> pieces = other ? englishPieces(*catalogue, lang) : std::vector<std::string>{};
    const auto wholes = other ? englishWholes(*catalogue, lang) : std::set<std::string, std::less<>>{};
    for (engine::GameObject* root : engine::canvasesInDrawOrder(runtime))
        root->visit(
            [&](engine::GameObject& o) {
                const auto* label = o.getComponent<engine::Label>();
                if (!label || !label->enabled() || label->color.a < 0.05f || !hasLetter(label->text())) return true;
                if (isFieldText(o)) return true;
                // Data and texts composed around captions may hold no English caption either.
                if (const std::string* english = englishIn(label->text(), pieces)) {
                    out.push_back(ScriptObjects::pathOf(o) + " \"" + label->text() + "\" holds the English \"" +
                                  *english + "\"");
                    return true;
                }
                if (wholes.count(label->text())) {
                    out.push_back(ScriptObjects::pathOf(o) + " \"" + label->text() + "\" is the English caption");
                    return true;
                }
                if (isData(o, data)) return true;
                const engine::GameObject* by = translatedBy(o);
                if (by && ui::Captions::record(by->name(), lang)) return true;
                out.push_back(ScriptObjects::pathOf(o) + " \"" + label->text() + "\"" +
                              (by ? " has no record in " + lang : " is not translated"));
                return true;
            },
            engine::IncludeInactive::No);
    return out;
}

void CaptionCommands::install(ScriptRunner& r, engine::Runtime& rt) {
    engine::Runtime* runtime = &rt;
    r.addCommand({"expect translated", {{Kind::RestRaw, {}, "DATA"}}}, [runtime](const ScriptCommand& c) {
        std::vector<std::string> data;
        std::istringstream words(c.text(0));
        for (std::string w; words >> w;) data.push_back(w);
        const std::vector<std::string> found = untranslated(*runtime, data);
        if (found.empty()) return CommandStep::done();
        std::string why = std::to_string(found.size()) + " caption(s) not in the chosen language: " + found.front();
        for (std::size_t i = 1; i < found.size() && i < 12; ++i) why += "; " + found[i];
        return CommandStep::fail(why);
    });
}

}  // namespace forgeon::app
