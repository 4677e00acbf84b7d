#pragma once
// The player's start in the editor's view: a marker (labelled by editor::SpawnMarkerLabels) with
// the figure of the character the player will be standing on it, rebuilt when the choice changes.
// Nothing shows outside the editor.
#include <cstdint>

#include "engine/core/Component.h"

namespace forgeon::scenes {

class EditorPlayerStart : public engine::Component {
public:
    // The name of the figure root it places.
    static constexpr const char* kFigureName = "EditorPlayerFigure";

    void update() override;
    void rebuild();

private:
    std::uint64_t shownRevision_ = 0;
};

}  // namespace forgeon::scenes
