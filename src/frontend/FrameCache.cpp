/*
 * Tells a frame that repeats the previous one from a frame that has to be drawn, and holds the
 * offscreen copy that stands in for the repeats. The sameScene() and sameUi() comparisons feed
 * offer(), whose answer depends on the stored frame, its size, the repeat count and the kept flag.
 * After DrawAndKeep the caller draws into keptTarget() and then calls present(); after Present it
 * calls present() alone.
 */
#include "frontend/FrameCache.h"

namespace frontend {

namespace {

// Comparisons are exact, with no tolerance: the slightest camera movement makes a new frame, and a
// NaN never equals itself, so a frame holding one is not taken for a repeat.
bool same(const V3& a, const V3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool same(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
bool same(const UiColour& a, const UiColour& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool same(const UiRect& a, const UiRect& b) { return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1; }
bool same(const Mat4& a, const Mat4& b) { return a.m == b.m; }

bool same(const CameraView& a, const CameraView& b) {
    return same(a.position, b.position) && same(a.forward, b.forward) && same(a.up, b.up) &&
           a.fovYDegrees == b.fovYDegrees && a.nearClip == b.nearClip && a.farClip == b.farClip;
}

// Order counts: the same elements in another sequence are a different list. The size test comes
// first because the loop indexes both lists by the length of `a`.
template <class T, class Eq>
bool sameList(const std::vector<T>& a, const std::vector<T>& b, Eq eq) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!eq(a[i], b[i])) return false;
    return true;
}

bool same(const PictureSource& a, const PictureSource& b) {
    // The same picture, at the same version, still alive.
    return a.key == b.key && a.version == b.version && a.width == b.width && a.height == b.height &&
           a.life.expired() == b.life.expired();
}

bool same(const UiPrimitive& a, const UiPrimitive& b) {
    if (a.kind != b.kind || !same(a.rect, b.rect) || !same(a.colour, b.colour) || a.rotated != b.rotated) return false;
    if (a.u0 != b.u0 || a.v0 != b.v0 || a.u1 != b.u1 || a.v1 != b.v1 || a.rounding != b.rounding ||
        a.thickness != b.thickness)
        return false;
    // Corners matter only for rotated primitives, so differing leftovers in an unrotated one do
    // not force a redraw.
    if (a.rotated)
        for (int i = 0; i < 8; ++i)
            if (a.corners[i] != b.corners[i]) return false;
    if (a.kind == UiPrimitive::Kind::Picture && !same(a.picture, b.picture)) return false;
    return a.text == b.text && a.fontSize == b.fontSize && a.hAlign == b.hAlign && a.vAlign == b.vAlign &&
           a.wrap == b.wrap && a.bold == b.bold;
}

}  // namespace

bool sameScene(const SceneFrame& a, const SceneFrame& b) {
    if (a.showsWorld != b.showsWorld || !same(a.background, b.background) || a.skyMaterial != b.skyMaterial ||
        !same(a.ambient, b.ambient) || !same(a.lightColour, b.lightColour) || a.lightIntensity != b.lightIntensity ||
        !same(a.lightDirection, b.lightDirection) || a.fog != b.fog || !same(a.fogColour, b.fogColour) ||
        a.fogDensity != b.fogDensity || a.fogStart != b.fogStart || !same(a.camera, b.camera) ||
        a.staticGeometry != b.staticGeometry || a.surfaces != b.surfaces || a.sunShadows != b.sunShadows)
        return false;
    return sameList(a.meshes, b.meshes,
                    [](const MeshInstance& x, const MeshInstance& y) {
                        return x.shape == y.shape && same(x.model, y.model) && same(x.colour, y.colour) &&
                               x.emissive == y.emissive;
                    }) &&
           sameList(a.customMeshes, b.customMeshes,
                    [](const CustomMeshInstance& x, const CustomMeshInstance& y) {
                        return x.mesh == y.mesh && same(x.model, y.model) && same(x.colour, y.colour);
                    }) &&
           sameList(a.markers, b.markers,
                    [](const SpawnMarker& x, const SpawnMarker& y) {
                        return same(x.position, y.position) && x.group == y.group && x.slot == y.slot &&
                               x.label == y.label && x.used == y.used;
                    }) &&
           sameList(a.pointLights, b.pointLights, [](const PointLight& x, const PointLight& y) {
               return same(x.position, y.position) && same(x.colour, y.colour) && x.range == y.range;
           });
}

bool sameUi(const UiFrame& a, const UiFrame& b) {
    return sameList(a.primitives, b.primitives, [](const UiPrimitive& x, const UiPrimitive& y) { return same(x, y); });
}

// For an unchanging screen the answers run Draw, Draw, DrawAndKeep, then Present for each further
// repeat; one differing frame starts the series again.
FrameCache::Use FrameCache::offer(const SceneFrame& scene, const UiFrame& ui, int width, int height) {
    const bool repeat = width == width_ && height == height_ && sameScene(scene, lastScene_) && sameUi(ui, lastUi_);
    if (!repeat) {
        lastScene_ = scene;
        lastUi_ = ui;
        width_ = width;
        height_ = height;
        repeats_ = 0;
        // The offscreen picture still shows an older frame, so it must not be presented for this
        // one.
        kept_ = false;
        return Use::Draw;
    }
    ++repeats_;
    if (kept_) return Use::Present;
    // A single repeat may be chance (a paused moment in a moving scene); two in a row stand still.
    if (repeats_ < 2) return Use::Draw;
    // Set before anything is drawn: the caller must fill the kept target during this frame, or the
    // next equal frame would present old contents.
    kept_ = true;
    return Use::DrawAndKeep;
}

Framebuffer* FrameCache::keptTarget() {
    if (!picture_.ensureSize(width_, height_)) {
        // Withdraws the promise made by offer(). The repeat count stays, so the next equal frame
        // gets DrawAndKeep again and retries the target.
        kept_ = false;
        return nullptr;
    }
    return &picture_;
}

void FrameCache::present(GLuint target) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture_.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Both rectangles have the same size, so pixels are copied one to one without scaling; depth
    // is not copied.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Leaves `target` bound for reading as well as drawing, so a later read does not come from the
    // kept picture.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace frontend
