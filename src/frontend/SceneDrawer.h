#pragma once
#include <string>
#include <vector>
// The drawing core shared by the window and headless runs: reads the engine,
// draws the picture, captures it.
#include "frontend/EngineScene.h"
#include "frontend/EngineUi.h"
#include "frontend/FrameRenderer.h"

#include "engine/image/Image.h"

namespace frontend {

class SceneDrawer {
public:
    // Needs a current GL 3.3 context.
    explicit SceneDrawer(engine::Runtime& runtime, FontPaths fonts = {});

    bool valid() const { return renderer_.valid(); }
    // Reads the engine's current state and draws it into the bound framebuffer.
    void draw(int width, int height);
    // Draws the current state offscreen at the size and returns it (bottom row first, as engine pictures are).
    engine::Image capture(int width, int height);
    // The layout check of the current state as it would be drawn (a GL context must be current).
    std::vector<std::string> layoutProblems();

    EngineScene& scene() { return scene_; }
    EngineUi& ui() { return ui_; }
    const SceneFrame& lastSceneFrame() const { return sceneFrame_; }
    FrameRenderer& renderer() { return renderer_; }

private:
    void gather();

    engine::Runtime& runtime_;
    FrameRenderer renderer_;
    EngineScene scene_;
    EngineUi ui_;
    SceneFrame sceneFrame_;
    UiFrame uiFrame_;
};

// Converts a captured picture (rows from the top) to an engine picture.
engine::Image toEngineImage(const Pixels& pixels);

}  // namespace frontend
