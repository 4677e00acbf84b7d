#pragma once
// One complete picture: the 3D scene, the spawn-marker labels, then the
// interface on top. Used by the window and by headless runs alike.
#include "frontend/FrameCache.h"
#include "frontend/Framebuffer.h"
#include "frontend/SceneRenderer.h"
#include "frontend/UiRenderer.h"

#include <memory>

namespace frontend {

class FrameRenderer {
public:
    // Needs a current GL 3.3 context; check valid() afterwards.
    explicit FrameRenderer(FontPaths fonts = {});

    bool valid() const { return scene_.valid(); }
    // Draws into the bound framebuffer of width x height pixels (a frame equal to the ones before
    // it is copied from the kept picture instead).
    void render(const SceneFrame& scene, const UiFrame& ui, int width, int height);
    // Draws into an offscreen target of the size and reads it back; empty when the size is refused.
    Pixels renderToPixels(const SceneFrame& scene, const UiFrame& ui, int width, int height);
    int lastDrawCalls() const { return scene_.lastDrawCalls(); }
    // The 3D picture's renderer, for what its last render drew.
    const SceneRenderer& sceneRenderer() const { return scene_; }
    SceneRenderer& sceneRenderer() { return scene_; }
    UiRenderer& ui() { return ui_; }

private:
    // Draws the frame into the bound framebuffer.
    void draw(const SceneFrame& scene, const UiFrame& ui, int width, int height);

    SceneRenderer scene_;
    UiRenderer ui_;
    Framebuffer offscreen_;
    FrameCache cache_;  // a screen that stands still is copied, not drawn again
    UiFrame combined_;
};

}  // namespace frontend
