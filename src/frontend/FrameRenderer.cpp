/*
 * Draws one frame into whichever framebuffer is bound on entry, asking the cache first whether
 * drawing is needed at all. renderToPixels() binds its own offscreen target and goes through the
 * same render(), so captures and window frames share one cache.
 */
#include "frontend/FrameRenderer.h"

#include "frontend/MarkerLabelLayout.h"

namespace frontend {

FrameRenderer::FrameRenderer(FontPaths fonts) : ui_(std::move(fonts)) {}

void FrameRenderer::render(const SceneFrame& scene, const UiFrame& ui, int width, int height) {
    if (width <= 0 || height <= 0) return;
    GLint target = 0;
    // Remembered because creating or binding the kept target changes the binding.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    switch (cache_.offer(scene, ui, width, height)) {
    case FrameCache::Use::Present: cache_.present(static_cast<GLuint>(target)); return;
    case FrameCache::Use::DrawAndKeep:
        if (Framebuffer* kept = cache_.keptTarget()) {
            kept->bind();
            draw(scene, ui, width, height);
            cache_.present(static_cast<GLuint>(target));
            return;
        }
        break;
    case FrameCache::Use::Draw: break;
    }
    // Needed after a failed keptTarget() too, since a failed setup can leave framebuffer 0 bound.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    draw(scene, ui, width, height);
}

void FrameRenderer::draw(const SceneFrame& scene, const UiFrame& ui, int width, int height) {
    const std::vector<UiRect> covered = coveredAreas(ui);
    scene_.render(scene, width, height, covered);
    // Labels go in ahead of the interface primitives, so the interface lies over them. The list is
    // a member and is refilled for each drawn frame.
    combined_.primitives.clear();
    if (!scene.markers.empty())
        layOutMarkerLabels(scene, width, height, covered,
                           [this](std::string_view text, float size) { return ui_.textWidth(text, size); }, combined_);
    combined_.primitives.insert(combined_.primitives.end(), ui.primitives.begin(), ui.primitives.end());
    ui_.render(combined_, width, height);
}

Pixels FrameRenderer::renderToPixels(const SceneFrame& scene, const UiFrame& ui, int width, int height) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    if (!offscreen_.ensureSize(width, height)) return {};
    offscreen_.bind();
    // render() takes the bound framebuffer as its target, and the pixels must be read before the
    // previous binding returns.
    render(scene, ui, width, height);
    Pixels out = readFramebuffer(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return out;
}

}  // namespace frontend
