/*
 * Runs one picture from engine state to output: both readers refill the stored scene and interface
 * frames, then the renderer draws or captures them, or the layout check measures them. Every entry
 * point gathers first, so none works on an older state.
 */
#include "frontend/SceneDrawer.h"

#include "engine/core/Runtime.h"
#include "frontend/LayoutCheck.h"

namespace frontend {

SceneDrawer::SceneDrawer(engine::Runtime& runtime, FontPaths fonts)
    : runtime_(runtime),
      renderer_(std::move(fonts)),
      ui_([this](std::string_view text, float size) { return renderer_.ui().textWidth(text, size); }) {}

void SceneDrawer::gather() {
    scene_.build(runtime_, sceneFrame_);
    ui_.build(runtime_, uiFrame_);
}

void SceneDrawer::draw(int width, int height) {
    gather();
    renderer_.render(sceneFrame_, uiFrame_, width, height);
}

engine::Image SceneDrawer::capture(int width, int height) {
    gather();
    return toEngineImage(renderer_.renderToPixels(sceneFrame_, uiFrame_, width, height));
}

std::vector<std::string> SceneDrawer::layoutProblems() {
    gather();
    // Measuring needs the fonts for this frame's texts, and no drawing has prepared them here.
    renderer_.ui().prepareFonts(uiFrame_);
    return findLayoutProblems(uiFrame_, renderer_.ui());
}

engine::Image toEngineImage(const Pixels& p) {
    if (p.empty()) return {};
    engine::Image img(p.width, p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::uint8_t* c = p.at(x, y);
            // Flips the rows: in a picture 3 high, row 0 from the top becomes row 2.
            img.setPixel32(x, p.height - 1 - y, engine::Color32{c[0], c[1], c[2], c[3]});
        }
    return img;
}

}  // namespace frontend
