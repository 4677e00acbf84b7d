#pragma once
// Puts its object on the minimap: after a 5-second pause at the scene's start it creates its
// image under the controller's marker group, and from then on the controller places it every frame.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/image/Image.h"
#include "engine/ui/UiImage.h"

namespace forgeon::play {

class MapCanvasController;

class MapMarker : public engine::Component {
public:
    // ---- authored fields ----
    std::shared_ptr<engine::Image> markerSprite;
    float markerSize = 6.5f;
    bool isActive = true;
    bool disableAtStart = false;

    // ---- internal ----
    engine::Handle<engine::UiImage> markerImage;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void show();
    void hide();
    // Whether the image is on; without an image, schedules resetMarker and answers false.
    bool isVisible();
    engine::Vec3 getPosition() const;
    void setLocalPos(engine::Vec2 position);
    void setOpacity(float opacity);
    void resetMarker();

    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }

private:
    engine::Task startAfterPause();
    // Creates the image under the controller's marker group; false without a controller.
    bool createImage(MapCanvasController* controller);
};

}  // namespace forgeon::play
