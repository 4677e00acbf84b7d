#include "app/HeadlessCapture.h"

#include "engine/core/Runtime.h"
#include "frontend/Frontend.h"

namespace app {

HeadlessCapture::HeadlessCapture(engine::Runtime& runtime) : runtime_(runtime) {}

HeadlessCapture::~HeadlessCapture() = default;

engine::Status HeadlessCapture::capture(const std::filesystem::path& file) {
    if (!renderer_) {
        const auto& o = runtime_.options();
        renderer_ = std::make_unique<frontend::HeadlessRenderer>(runtime_, frontend::WindowSize{o.screenWidth, o.screenHeight});
    }
    engine::Image shot = renderer_->captureScreen(1);
    if (shot.empty()) return engine::Status::failure("the renderer gave no picture");
    return shot.savePng(file);
}

}  // namespace app
