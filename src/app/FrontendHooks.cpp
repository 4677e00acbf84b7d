/*
 * Connects the frontend to the application: marker labels come from the editor through a callback,
 * which gives none for an unlabelled marker, and interface fonts are looked for in the runtime's
 * asset folder first.
 */
#include "app/FrontendHooks.h"

#include "editor/SpawnMarkerLabels.h"
#include "engine/core/Runtime.h"

namespace forgeon::app {

frontend::FrontendHooks applicationFrontendHooks() {
    frontend::FrontendHooks hooks;
    hooks.markerLabels = [](int group, int slot) -> std::optional<frontend::SpawnMarkerLabel> {
        const auto label = forgeon::editor::SpawnMarkerLabels::labelFor(group, slot);
        if (!label) return std::nullopt;
        return frontend::SpawnMarkerLabel{label->text, label->used};
    };
    return hooks;
}

frontend::FontPaths interfaceFonts(const engine::Runtime& runtime) {
    return frontend::FontPaths::preferring(runtime.options().assetFolder / "fonts");
}

}  // namespace forgeon::app
