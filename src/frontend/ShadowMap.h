#pragma once
// The sun's shadow map: a depth picture of the casters seen from the main light, over a square
// that follows the camera (most of it ahead of the view), drawn once per frame before the world.
// Only the sun casts: point lights (torches) light per vertex and cast no shadow, since a
// shadow of their own would cost six more passes each on a software renderer.
#include "frontend/GlProgram.h"
#include "frontend/Mat4.h"
#include "frontend/SceneFrame.h"

#include <epoxy/gl.h>

namespace frontend {

class ShadowMap {
public:
    static constexpr int kSize = 1024;            // texels per side
    static constexpr float kHalfExtent = 36.0f;   // metres from the square's centre to its sides
    static constexpr float kDepthReach = 150.0f;  // metres of casters kept towards and away from the sun

    // Needs a current GL 3.3 or GLES 3 context.
    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool valid() const { return fbo_ != 0 && casters_.valid(); }
    // Places the square for this frame's camera and a light travelling along `lightDirection`.
    void fit(const CameraView& camera, V3 lightDirection);
    // World to clip space of the light: casters are drawn and culled with it.
    const Mat4& lightViewProjection() const { return lightViewProj_; }
    // World to the map's [0, 1] coordinates and depth, for looking points up.
    const Mat4& textureMatrix() const { return textureMatrix_; }
    // A texel's size in metres (the lit surfaces' normal offset is measured in these).
    float texelMetres() const { return 2 * kHalfExtent / static_cast<float>(kSize); }

    // Makes the map the target, cleared, with the caster program in use; end() puts back the
    // framebuffer and viewport that were bound before.
    void begin();
    void end();
    const GlProgram& casterProgram() const { return casters_; }
    GLuint texture() const { return depth_; }

private:
    GlProgram casters_;
    GLuint fbo_ = 0, depth_ = 0;
    GLint previousFramebuffer_ = 0;
    GLint previousViewport_[4] = {0, 0, 0, 0};
    Mat4 lightViewProj_ = Mat4::identity();
    Mat4 textureMatrix_ = Mat4::identity();
};

}  // namespace frontend
