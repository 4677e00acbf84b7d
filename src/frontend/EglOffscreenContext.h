#pragma once
// A GL 3.3 core context with no display at all (Mesa's surfaceless platform);
// headless runs draw through it into a Framebuffer.
#include <memory>
#include <string>

namespace frontend {

class EglOffscreenContext {
public:
    // Nullptr (with the reason in `error`) when EGL or the platform is missing.
    static std::unique_ptr<EglOffscreenContext> create(std::string& error);
    ~EglOffscreenContext();
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

    bool makeCurrent();

private:
    EglOffscreenContext() = default;
    // EGLDisplay and EGLContext, kept opaque so this header names no EGL type.
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace frontend
