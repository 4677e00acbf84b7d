#include "scenes/environment/EditorPlayerStart.h"

#include "editor/SpawnMarkerLabels.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "scenes/figures/CatalogueLooks.h"
#include "scenes/figures/FigureBuilder.h"

namespace forgeon::scenes {

using editor::SpawnMarkerLabels;

void EditorPlayerStart::update() {
    if (SpawnMarkerLabels::revision() != shownRevision_) rebuild();
}

void EditorPlayerStart::rebuild() {
    shownRevision_ = SpawnMarkerLabels::revision();
    if (engine::GameObject* old = gameObject().find(kFigureName)) runtime().destroy(*old);
    if (!SpawnMarkerLabels::editing()) return;
    engine::GameObject& figure = gameObject().createChild(kFigureName);
    // Beside the marker's post, facing the play area as the player will.
    figure.transform.position = {1.2f, 0, 0};
    figure.transform.rotation = engine::Quat::euler(0, 180, 0);
    // Before a choice the player is the first character, as in play.
    const std::string& code = SpawnMarkerLabels::playerCharacter();
    buildFigure(figure, characterLook(code.empty() ? "0" : code));
}

}  // namespace forgeon::scenes
