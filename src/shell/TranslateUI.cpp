/*
 * Puts catalogue texts on the controls of a scene, using the name of the game object as the lookup
 * key. Renaming an object therefore cuts it off from its translation. Every path ends in
 * translateTo, which finds the record and hands it to the first control it finds: label, drop-down
 * or text field. The static functions run the same step over all components of the current
 * runtime.
 */
#include "shell/TranslateUI.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "shell/LanguageCodes.h"
#include "ui/Captions.h"

namespace forgeon::shell {

namespace {

// Splits at "|" and overwrites option texts by position. With three options, "A|B" renames the
// first two and leaves the third alone; surplus pieces are dropped.
void replaceOptions(engine::Dropdown& list, std::string_view texts) {
    std::vector<engine::Dropdown::Option> options = list.options();
    std::size_t i = 0;
    // The test is <= so that a trailing empty piece still counts: "A|" blanks the second option.
    // After the last piece, from is size + 1 and the loop ends.
    for (std::size_t from = 0; i < options.size() && from <= texts.size(); ++i) {
        const std::size_t bar = std::min(texts.find('|', from), texts.size());
        options[i].text = std::string(texts.substr(from, bar - from));
        from = bar + 1;
    }
    // Read before the list is emptied and put back without notifying, so a change of language does
    // not look like a new choice by the user.
    const int value = list.value();
    list.clearOptions();
    list.addOptions(std::move(options));
    list.setValueWithoutNotify(value);
    list.refreshShownValue();
}

}  // namespace

const engine::OperationTable& TranslateUI::operationTable() {
    static const auto table = engine::OperationTable::of<TranslateUI>({
        {"doTranslate", &TranslateUI::doTranslate},
    });
    return table;
}

// The language is asked for at each call and not cached, so a changed setting takes effect the
// next time this runs.
void TranslateUI::doTranslate() { translateTo(LanguageCodes::targetLanguage()); }

void TranslateUI::translateTo(const std::string& code) {
    const std::string* text = forgeon::ui::Captions::record(gameObject().name(), code);
    if (!text) return;
    if (engine::Label* label = gameObject().getComponent<engine::Label>())
        label->setText(*text);
    else if (engine::Dropdown* list = gameObject().getComponent<engine::Dropdown>())
        replaceOptions(*list, *text);
    else if (engine::InputField* field = gameObject().getComponent<engine::InputField>())
        field->limitNotice = *text;
}

namespace {
template <class F>
void forEveryTranslation(F&& f) {
    // Handles are collected first and resolved one by one afterwards, so f never runs during the
    // walk over the objects, and a component that has gone by its turn is skipped.
    std::vector<engine::Handle<TranslateUI>> all;
    engine::Runtime::current().forEachObject(
        [&](engine::GameObject& o) {
            for (TranslateUI* t : o.getComponents<TranslateUI>()) all.emplace_back(t);
            return true;
        },
        engine::IncludeInactive::Yes);
    for (auto& h : all)
        if (TranslateUI* t = h.get()) f(*t);
}
}  // namespace

void TranslateUI::translateAll() {
    forEveryTranslation([](TranslateUI& t) { t.doTranslate(); });
}

void TranslateUI::translateAllTo(const std::string& code) {
    forEveryTranslation([&](TranslateUI& t) { t.translateTo(code); });
}

std::string TranslateUI::textFor(std::string_view objectName, std::string fallback) {
    return forgeon::ui::Captions::textFor(objectName, std::move(fallback));
}

}  // namespace forgeon::shell
