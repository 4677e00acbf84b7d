#include "scenes/environment/EditorEnemyFigures.h"

#include <algorithm>
#include <string>

#include "editor/SpawnMarkerLabels.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "scenes/figures/CatalogueLooks.h"
#include "scenes/figures/FigureBuilder.h"

namespace forgeon::scenes {

using editor::SpawnMarkerLabels;

void EditorEnemyFigures::update() {
    if (SpawnMarkerLabels::revision() != shownRevision_) rebuild();
}

void EditorEnemyFigures::rebuild() {
    shownRevision_ = SpawnMarkerLabels::revision();
    engine::Runtime& rt = runtime();
    engine::GameObject& root = gameObject();
    for (std::size_t g = 0; g < root.childCount(); ++g) {
        engine::GameObject& group = root.child(g);
        for (std::size_t s = 0; s < group.childCount(); ++s)
            if (engine::GameObject* old = group.child(s).find(kFigureName)) rt.destroy(*old);
    }
    if (!SpawnMarkerLabels::editing()) return;
    for (const auto& [position, placed] : SpawnMarkerLabels::placed()) {
        engine::GameObject* group = root.find("enemyGroup_" + std::to_string(position));
        if (!group) continue;  // a record for a position this scene does not offer
        for (int i = 0; i < placed.count; ++i) {
            engine::GameObject* slot = group->find("instatiatePos_" + std::to_string(i));
            if (!slot) break;
            engine::GameObject& figure = slot->createChild(kFigureName);
            // Figures face +Z and the editor first looks at the play area from its +Z side: turned to face it.
            figure.transform.rotation = engine::Quat::euler(0, 180, 0);
            buildFigure(figure, enemyLook(placed.enemyCode));
        }
    }
}

}  // namespace forgeon::scenes
