#include "shell/TranslateUI.h"

#include <spdlog/spdlog.h>

#include "engine/core/Runtime.h"
#include "engine/ui/Label.h"
#include "shell/LanguageCodes.h"
#include "storage/CatalogueLoader.h"

namespace forgeon::shell {

const engine::OperationTable& TranslateUI::operationTable() {
    static const auto table = engine::OperationTable::of<TranslateUI>({
        {"doTranslate", &TranslateUI::doTranslate},
    });
    return table;
}

void TranslateUI::doTranslate() {
    auto catalogue = runtime().resources().getAsset<forgeon::storage::GameDataScriptable>(
        forgeon::storage::kCatalogueResourceName);
    if (!catalogue) {
        spdlog::error("translation: the catalogue resource is missing");
        return;
    }
    const std::string target = LanguageCodes::targetLanguage();
    const std::string& name = gameObject().name();
    for (const auto& record : catalogue->translateOriginalEnData) {
        if (record.labelObjectName != name || record.lang != target) continue;
        if (engine::Label* label = gameObject().getComponent<engine::Label>()) label->setText(record.labelvalue);
        return;
    }
}

void TranslateUI::translateAll() {
    std::vector<engine::Handle<TranslateUI>> all;
    engine::Runtime::current().forEachObject(
        [&](engine::GameObject& o) {
            for (TranslateUI* t : o.getComponents<TranslateUI>()) all.emplace_back(t);
            return true;
        },
        engine::IncludeInactive::Yes);
    for (auto& h : all)
        if (TranslateUI* t = h.get()) t->doTranslate();
}

}  // namespace forgeon::shell
