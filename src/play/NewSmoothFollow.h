#pragma once
// A camera that follows the player from behind and above, easing its turn and height; a view
// button switches it to a distant top view of the level and back.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace forgeon::play {

class NewSmoothFollow : public engine::Component {
public:
    // ---- authored fields ----
    engine::ObjectHandle target;  // the object tagged "Player" when not set
    float distance = 10;
    float height = 5;
    float heightDamping = 2;
    float rotationDamping = 3;
    float topViewDistance = 180;
    float topViewHeight = 70;

    // ---- internal ----
    float defaulDistance = 10;
    float defaultHeight = 5;
    bool inOnTopView = false;

    static constexpr float kTopViewFarClip = 5000;
    static constexpr float kNormalFarClip = 1000;

    void start() override;
    void lateUpdate() override;
    // Toggles between the normal and the top view.
    void gotCameraGoToView();

    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }
};

}  // namespace forgeon::play
