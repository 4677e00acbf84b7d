#pragma once
// Switches the player between the first-person view and the top view of the level: the key (V)
// or the interface's "ButtonTopView" (`gotTopViewSwitch`) turns the follow camera on and sends
// it to its top view (`NewSmoothFollow::gotCameraGoToView`), hiding the crosshair; again turns it
// back. The follow camera stays in the scene all the time (it keeps following), its Camera off
// while the first-person view is shown.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/input/Input.h"

namespace forgeon::play {

class TopViewSwitch : public engine::Component {
public:
    engine::ObjectHandle followCamera;  // carries NewSmoothFollow and a Camera
    engine::Key key = engine::Key::V;
    float topViewDepth = 20;  // over the player's own camera while shown

    bool inTopView() const { return inTopView_; }
    void gotTopViewSwitch();

    void start() override;
    void update() override;

    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }

private:
    bool inTopView_ = false;
};

}  // namespace forgeon::play
