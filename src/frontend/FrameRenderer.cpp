#include "frontend/FrameRenderer.h"

namespace frontend {

FrameRenderer::FrameRenderer(FontPaths fonts) : ui_(std::move(fonts)) {}

void FrameRenderer::render(const SceneFrame& scene, const UiFrame& ui, int width, int height) {
    if (width <= 0 || height <= 0) return;
    scene_.render(scene, width, height);
    combined_.primitives.clear();
    addMarkerLabels(scene, combined_, width, height);
    combined_.primitives.insert(combined_.primitives.end(), ui.primitives.begin(), ui.primitives.end());
    ui_.render(combined_, width, height);
}

Pixels FrameRenderer::renderToPixels(const SceneFrame& scene, const UiFrame& ui, int width, int height) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    if (!offscreen_.ensureSize(width, height)) return {};
    offscreen_.bind();
    render(scene, ui, width, height);
    Pixels out = readFramebuffer(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return out;
}

void FrameRenderer::addMarkerLabels(const SceneFrame& scene, UiFrame& out, int width, int height) const {
    if (scene.markers.empty()) return;
    Mat4 viewProj = projectionMatrixFor(scene.camera, width, height) * viewMatrixFor(scene.camera);
    for (const SpawnMarker& m : scene.markers) {
        // One label per group, over its first slot.
        if (m.label.empty() || m.slot != 0) continue;
        V3 top = m.position + V3{0, 3.0f, 0};
        // Points behind the camera would project mirrored; skip them.
        if (dot(top - scene.camera.position, scene.camera.forward) <= scene.camera.nearClip) continue;
        V3 ndc = viewProj.transformPoint(top);
        if (ndc.x < -1.2f || ndc.x > 1.2f || ndc.y < -1.2f || ndc.y > 1.2f || ndc.z > 1.0f) continue;
        // The label is drawn over the 3D picture, which fills the whole target.
        const UiViewport v = UiViewport::fit(static_cast<float>(width), static_cast<float>(height));
        float x = v.toReferenceX((ndc.x * 0.5f + 0.5f) * static_cast<float>(width));
        float y = v.toReferenceY((0.5f - ndc.y * 0.5f) * static_cast<float>(height));
        UiRect box{x - 22, y - 14, x + 22, y + 14};
        float alpha = m.used ? 0.85f : 0.35f;
        out.fill(box, {0.05f, 0.05f, 0.08f, alpha}, 6);
        out.text(box, m.label, {1, m.used ? 0.85f : 0.6f, m.used ? 0.3f : 0.6f, m.used ? 1.0f : 0.5f}, 18,
                 HAlign::Centre, VAlign::Middle, false);
    }
}

}  // namespace frontend
