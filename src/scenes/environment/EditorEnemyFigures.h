#pragma once
// Stands the enemies of every stored position in the edited scene: each record's enemy figure on
// the slots of its group ("enemyGroup_" + n / "instatiatePos_" + i), as many as the group holds,
// facing the editor's camera. Rebuilt whenever the editor reads the level's records again; nothing
// stands outside the editor (play creates the real enemies).
#include <cstdint>

#include "engine/core/Component.h"

namespace forgeon::scenes {

class EditorEnemyFigures : public engine::Component {
public:
    // The name of every figure root it places.
    static constexpr const char* kFigureName = "EditorEnemyFigure";

    void update() override;
    // Places the figures of the records read last (done by update when they change).
    void rebuild();

private:
    std::uint64_t shownRevision_ = 0;
};

}  // namespace forgeon::scenes
