/*
 * Both public calls go through open(), which builds the offscreen renderer once, at the platform's
 * screen size of that moment, and keeps it for later calls.
 */
#include "app/HeadlessCapture.h"

#include "app/FrontendHooks.h"
#include "engine/core/Runtime.h"
#include "frontend/Frontend.h"

namespace forgeon::app {

HeadlessCapture::HeadlessCapture(engine::Runtime& runtime) : runtime_(runtime) {}

// Defaulted here because the header only forward-declares HeadlessRenderer, and unique_ptr needs
// the complete type to delete it.
HeadlessCapture::~HeadlessCapture() = default;

void HeadlessCapture::open() {
    if (renderer_) return;
    const engine::Platform& p = runtime_.platform();
    renderer_ = std::make_unique<frontend::HeadlessRenderer>(runtime_, frontend::WindowSize{p.screenWidth(), p.screenHeight()},
                                                             applicationFrontendHooks(), interfaceFonts(runtime_));
}

std::optional<std::vector<std::string>> HeadlessCapture::layoutProblems() {
    open();
    return renderer_->layoutProblems();
}

engine::Status HeadlessCapture::capture(const std::filesystem::path& file) {
    open();
    // The renderer registered itself as the platform's screen capture.
    return runtime_.platform().captureScreenToFile(file);
}

}  // namespace forgeon::app
