#pragma once
// Entry points of the window and of headless drawing.
//
//   int rc = frontend::runWindowed(runtime, options, [&] { return scriptRunner.between(); });
//   frontend::HeadlessRenderer headless(runtime);   // headless run: captures are real pictures
//   engine::Image shot = frontend::captureScreen(2); // whichever of the two is open
#include "frontend/SpawnMarkerHook.h"
#include "frontend/WindowOptions.h"

#include "engine/image/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace frontend {

class FrameRenderer;

class SceneDrawer;
class EglOffscreenContext;

// What draws the running scene: the window or a headless renderer.
class ScreenHost {
public:
    virtual ~ScreenHost() = default;
    // The whole screen, interface included, at `multiplier` times the screen size.
    virtual engine::Image captureScreen(int multiplier) = 0;
    virtual WindowSize screenSize() const = 0;
    // Texts cut at their edges or overlapping, on the screen as it is drawn now (see LayoutCheck.h);
    // nullopt where nothing draws (no GL).
    virtual std::optional<std::vector<std::string>> layoutProblems() = 0;
};

// Optional wiring from the application.
struct FrontendHooks {
    SpawnMarkerLabeler markerLabels;  // unset: no spawn markers are drawn
    // Told after each window frame is drawn (a benchmark counts draw calls and vertices here).
    std::function<void(const FrameRenderer&)> drawn;
};

// Opens the window and runs frames until it is closed, `perFrame` returns false,
// or the runtime asks to quit. `perFrame` runs between frames (the script runner
// acts there). While open, the window is the runtime's screen capture source and
// reports its size to the runtime. Returns 0 after a clean close, 1 when no window
// could be opened.
int runWindowed(engine::Runtime& runtime, const WindowOptions& options, std::function<bool()> perFrame,
                FrontendHooks hooks = {});

// The same window with its frames called from outside, one at a time: a browser page calls them
// on its animation frames, where a loop of our own would never let the page draw.
//
//   auto run = frontend::WindowRun::open(runtime, options, perFrame);
//   while (run && run->frame()) {}   // what runWindowed does
class WindowRun {
public:
    // Nullptr (logged) when no window or renderer could be set up.
    static std::unique_ptr<WindowRun> open(engine::Runtime& runtime, const WindowOptions& options,
                                           std::function<bool()> perFrame, FrontendHooks hooks = {});
    ~WindowRun();
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    // Input, `perFrame`, one engine step and its drawing; false when the run should end (the window
    // was closed, `perFrame` said so or the runtime asked to quit).
    bool frame();

private:
    WindowRun() = default;
    struct State;
    std::unique_ptr<State> state_;
};

// Draws the running scene offscreen for a headless run. Drawing happens only when
// a capture is asked for, so headless frames stay cheap. While it lives it is the
// runtime's screen capture source and sets the runtime's screen size.
class HeadlessRenderer : public ScreenHost {
public:
    explicit HeadlessRenderer(engine::Runtime& runtime, WindowSize size = {}, FrontendHooks hooks = {},
                              FontPaths fonts = {});
    ~HeadlessRenderer() override;
    HeadlessRenderer(const HeadlessRenderer&) = delete;
    HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

    // False where EGL is missing: captures are then plain pictures of the screen size.
    bool hasGl() const { return drawer_ != nullptr; }
    engine::Image captureScreen(int multiplier) override;
    WindowSize screenSize() const override { return size_; }
    std::optional<std::vector<std::string>> layoutProblems() override;

private:
    engine::Runtime& runtime_;
    WindowSize size_;
    std::unique_ptr<EglOffscreenContext> context_;
    std::unique_ptr<SceneDrawer> drawer_;
    ScreenHost* previousHost_ = nullptr;
};

// Capture through the open host; with none, a plain dark picture of 1280 x 720 times the multiplier.
// Multipliers below 1 count as 1; a capture too large for the GL target is refused with an empty picture.
engine::Image captureScreen(int multiplier);
// The host captures go to (the window or headless renderer register themselves while they live).
ScreenHost* activeScreenHost();
// The layout check of the open host; nullopt with none.
std::optional<std::vector<std::string>> checkLayout();

}  // namespace frontend
