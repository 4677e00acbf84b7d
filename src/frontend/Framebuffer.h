#pragma once
// An offscreen colour + depth target, used for headless frames and for captures
// at a multiple of the screen size.
#include "frontend/Pixels.h"

#include <epoxy/gl.h>

namespace frontend {

class Framebuffer {
public:
    Framebuffer() = default;
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    // (Re)creates the target at the size when it differs; false when GL refuses it.
    bool ensureSize(int width, int height);
    void bind() const;
    GLuint id() const { return fbo_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void release();
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

// Reads the bound framebuffer's pixels, flipped so row 0 is the top.
Pixels readFramebuffer(int width, int height);

}  // namespace frontend
