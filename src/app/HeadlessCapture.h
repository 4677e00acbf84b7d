#pragma once
// Screen captures of a headless run: the front end's offscreen renderer, opened on the first
// capture so runs that never capture never touch the graphics stack.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {
class Runtime;
}
namespace frontend {
class HeadlessRenderer;
}

namespace forgeon::app {

class HeadlessCapture {
public:
    explicit HeadlessCapture(engine::Runtime& runtime);
    ~HeadlessCapture();
    HeadlessCapture(const HeadlessCapture&) = delete;
    HeadlessCapture& operator=(const HeadlessCapture&) = delete;

    // Writes the screen, interface included, as a PNG file.
    engine::Status capture(const std::filesystem::path& file);
    // The layout check of the screen as the offscreen renderer draws it; nullopt without EGL.
    std::optional<std::vector<std::string>> layoutProblems();

private:
    void open();
    engine::Runtime& runtime_;
    std::unique_ptr<frontend::HeadlessRenderer> renderer_;
};

}  // namespace forgeon::app
