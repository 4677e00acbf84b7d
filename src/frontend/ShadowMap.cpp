#include "frontend/ShadowMap.h"

#include <spdlog/spdlog.h>

#include <cmath>

namespace frontend {

namespace {

// Casters need only their depth: the same attributes as the lit program, no colour.
constexpr const char* kCasterVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0));
}
)";

constexpr const char* kCasterFragment = R"(#version 330 core
out vec4 fragColour;
void main() { fragColour = vec4(1.0); }
)";

// Orthographic projection of a view-space box onto the GL clip range -1..1.
Mat4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Mat4 r = Mat4::identity();
    r.at(0, 0) = 2 / (right - left);
    r.at(1, 1) = 2 / (top - bottom);
    r.at(2, 2) = -2 / (farZ - nearZ);
    r.at(0, 3) = -(right + left) / (right - left);
    r.at(1, 3) = -(top + bottom) / (top - bottom);
    r.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

}  // namespace

ShadowMap::ShadowMap() : casters_(kCasterVertex, kCasterFragment) {
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Compared in the lookup and filtered: each lookup blends four comparisons, so edges are soft.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        spdlog::error("frontend: the shadow map's target is incomplete; the world is drawn without shadows");
        glDeleteFramebuffers(1, &fbo_);
        fbo_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

ShadowMap::~ShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &depth_);
}

void ShadowMap::fit(const CameraView& camera, V3 lightDirection) {
    const V3 dir = normalize(lightDirection);
    // Most of the square lies ahead of the camera, where the player looks.
    V3 ahead{camera.forward.x, 0, camera.forward.z};
    ahead = length(ahead) > 1e-3f ? normalize(ahead) : V3{0, 0, -1};
    const V3 centre = camera.position + ahead * (kHalfExtent * 0.55f);
    const V3 up = std::fabs(dir.y) > 0.99f ? V3{0, 0, -1} : V3{0, 1, 0};
    const Mat4 view = Mat4::lookAt({0, 0, 0}, dir, up);
    // The square moves in whole texels, so shadow edges stand still while the camera moves.
    const V3 c = view.transformPoint(centre);
    const float texel = texelMetres();
    const float cx = std::round(c.x / texel) * texel, cy = std::round(c.y / texel) * texel;
    const Mat4 projection = orthographic(cx - kHalfExtent, cx + kHalfExtent, cy - kHalfExtent, cy + kHalfExtent,
                                         -c.z - kDepthReach, -c.z + kDepthReach);
    lightViewProj_ = projection * view;
    Mat4 toUnit = Mat4::translation({0.5f, 0.5f, 0.5f}) * Mat4::scale({0.5f, 0.5f, 0.5f});
    textureMatrix_ = toUnit * lightViewProj_;
}

void ShadowMap::begin() {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer_);
    glGetIntegerv(GL_VIEWPORT, previousViewport_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, kSize, kSize);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Only faces turned away from the sun go into the map: closed casters still cast by their far
    // side, lit faces do not shadow themselves, and the open ground, which casts nothing worth a
    // shadow, costs no texel of the pass (on a software renderer a million of them a frame).
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    // Pushed away a little by slope, so no surface shadows itself in stripes.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    casters_.use();
    glUniformMatrix4fv(casters_.uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj_.m.data());
}

void ShadowMap::end() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer_));
    glViewport(previousViewport_[0], previousViewport_[1], previousViewport_[2], previousViewport_[3]);
}

}  // namespace frontend
