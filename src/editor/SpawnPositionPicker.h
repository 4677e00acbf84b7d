#pragma once
// Makes a spawn group's marker in the 3D view a way to choose its position: a click on it does what
// turning on the position's switch does. The positions panel is opened first when it is closed (as
// its header button opens it, switches restored), then the free switch "Toggle_Enemy_" + n is
// clicked as a person clicks it; a stored (locked) position only shows the panel. Outside the
// editor, clicks do nothing.
#include "engine/core/Component.h"

namespace forgeon::editor {

class SpawnPositionPicker : public engine::Component {
public:
    int position = 0;  // the position number, that of its group "enemyGroup_" + n

    void onPointerClick(engine::PointerEvent& event) override;
    bool handlesPointerEvents() const override { return true; }

    // The same choice, for code: whether the position's switch was turned on.
    bool choose();
};

}  // namespace forgeon::editor
