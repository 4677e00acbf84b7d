/*
 * Makes an OpenGL context through EGL without a window or a surface. Creation goes from the
 * extension check to the display, the API, the config and the context, and ends with the context
 * current on the calling thread. A failing step sets the error text and returns null, and the
 * half-built object's destructor then releases what had been made.
 */
#include "frontend/EglOffscreenContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <spdlog/spdlog.h>

#include <cstring>

namespace frontend {

namespace {

// Matches whole names in a space-separated list. A plain substring search would find
// EGL_EXT_platform inside EGL_EXT_platform_base; here the character after the match must be a
// space or the end. A null list holds nothing.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    std::size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

}  // namespace

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::create(std::string& error) {
    const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExts, "EGL_MESA_platform_surfaceless")) {
        error = "EGL surfaceless platform not available";
        return nullptr;
    }
    std::unique_ptr<EglOffscreenContext> ctx(new EglOffscreenContext());
    ctx->display_ = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (ctx->display_ == EGL_NO_DISPLAY) {
        error = "no surfaceless EGL display";
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(ctx->display_, &major, &minor)) {
        // Cleared so that the destructor makes no calls on a display that was not initialised.
        ctx->display_ = EGL_NO_DISPLAY;
        error = "eglInitialize failed";
        return nullptr;
    }
    // Must come before eglCreateContext, which makes a context for the bound API; EGL starts out
    // bound to OpenGL ES.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL has no desktop OpenGL";
        return nullptr;
    }
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, 24, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(ctx->display_, configAttribs, &config, 1, &count) || count < 1) config = nullptr;
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // Without a matching config the context can still be made with no config (EGL_KHR_no_config_context).
    ctx->context_ = eglCreateContext(ctx->display_, config ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
    if (ctx->context_ == EGL_NO_CONTEXT) {
        error = "eglCreateContext failed";
        return nullptr;
    }
    if (!ctx->makeCurrent()) {
        error = "eglMakeCurrent failed";
        return nullptr;
    }
    return ctx;
}

bool EglOffscreenContext::makeCurrent() {
    // With no surface there is no default framebuffer to draw into, so drawing needs a framebuffer
    // object.
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

EglOffscreenContext::~EglOffscreenContext() {
    // The display stays initialised: it is one per process and cheap to keep, and terminating
    // it unloads Mesa's driver, whose few start-up allocations then show as leaks of an
    // unknown module in sanitizer runs.
    if (display_ != EGL_NO_DISPLAY) {
        // Released first, because EGL puts off destroying a context while it is current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    }
}

}  // namespace frontend
