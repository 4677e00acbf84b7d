#include "app/CaptionCommands.h"

#include <sstream>

#include "app/ScriptObjects.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerInput.h"
#include "shell/TranslateUI.h"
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

}  // namespace

std::vector<std::string> CaptionCommands::untranslated(engine::Runtime& runtime, const std::vector<std::string>& data) {
    std::vector<std::string> out;
    const std::string lang = ui::Captions::targetLanguage();
    for (engine::GameObject* root : engine::canvasesInDrawOrder(runtime))
        root->visit(
            [&](engine::GameObject& o) {
                const auto* label = o.getComponent<engine::Label>();
                if (!label || !label->enabled() || label->color.a < 0.05f || !hasLetter(label->text())) return true;
                if (isFieldText(o) || isData(o, data)) return true;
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
