#include "editor/GameIconImport.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace forgeon::editor {

void attachGameIconImport(engine::GameObject& button, engine::GameObject* /*preview*/) {
    auto* b = button.getComponent<engine::Button>();
    if (!b) return;
    // This build has no image picker for the game icon yet; the press says so instead of failing silently.
    b->onClick.addListener([] { spdlog::warn("game icon import: no image picker is available in this build"); });
}

}  // namespace forgeon::editor
