#include "frontend/EglOffscreenContext.h"

// A page draws into its canvas only: a browser has no display-less context.
namespace frontend {

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::create(std::string& error) {
    error = "a browser has no offscreen context";
    return nullptr;
}

bool EglOffscreenContext::makeCurrent() { return display_ != nullptr && context_ != nullptr; }

EglOffscreenContext::~EglOffscreenContext() = default;

}  // namespace frontend
