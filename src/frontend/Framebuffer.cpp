/*
 * Owns an offscreen framebuffer with a colour and a depth-stencil renderbuffer, and reads bound
 * framebuffers back into memory. ensureSize() must succeed before bind() is of use, because until
 * then the name is 0, which is the default framebuffer. Creation and deletion need the GL context
 * to be current.
 */
#include "frontend/Framebuffer.h"

#include <spdlog/spdlog.h>

#include <cstring>

namespace frontend {

Framebuffer::~Framebuffer() { release(); }

void Framebuffer::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names and sizes make a second release() do nothing and force the next ensureSize() to
    // build afresh.
    fbo_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
}

bool Framebuffer::ensureSize(int width, int height) {
    if (fbo_ && width == width_ && height == height_) return true;
    // The old target goes before the new size is checked, so a refused size leaves the object
    // empty rather than at its former size.
    release();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        spdlog::error("frontend: offscreen target {}x{} is outside 1..{}", width, height, maxSize);
        return false;
    }
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // A newly built target is not left bound; callers bind it themselves.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        spdlog::error("frontend: offscreen target {}x{} incomplete", width, height);
        release();
        return false;
    }
    // Recorded after the completeness check, so the early return above matches finished targets.
    width_ = width;
    height_ = height;
    return true;
}

void Framebuffer::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

Pixels readFramebuffer(int width, int height) {
    Pixels p;
    if (width <= 0 || height <= 0) return p;
    p.width = width;
    p.height = height;
    // The cast makes the whole product a size_t. A 1280 x 720 picture takes 3,686,400 bytes.
    p.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    // GL rows start at the bottom; pictures here start at the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in. With height 5, rows 0 and 4 and rows 1 and 3 trade places,
    // and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = p.rgba.data() + row * y;
        std::uint8_t* b = p.rgba.data() + row * (height - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return p;
}

}  // namespace frontend
