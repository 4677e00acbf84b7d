/*
 * Shows the running engine in an SDL window or offscreen through EGL, and routes captures and
 * layout checks to the host that gActiveHost points at. In a window, WindowRun::frame() drains SDL
 * events through WindowedHost into the engine's input queue and the interface, calls perFrame,
 * brings size and pointer state in step and then steps the runtime, whose draw hook leads back to
 * drawFrame(). The headless renderer draws nothing until a capture or layout check asks. The
 * runtime's hooks and gActiveHost hold plain pointers to a host, so teardown clears them before
 * the host is gone.
 */
#include "frontend/Frontend.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Platform.h"
#include "frontend/EglOffscreenContext.h"
#include "frontend/SceneDrawer.h"
#include "frontend/SdlKeys.h"
#include "frontend/SdlWindow.h"
#include "frontend/TouchFingers.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>

namespace frontend {

namespace {

// Not owned; null while no host is open. The host opened last takes the captures.
ScreenHost* gActiveHost = nullptr;

// Registers a host for captureScreen() while it lives.
class ActiveHostScope {
public:
    // Keeps the host it displaces, so a window opened over a headless renderer hands captures back
    // on closing. This works when hosts end in the reverse order of their opening.
    explicit ActiveHostScope(ScreenHost* host) : previous_(gActiveHost) { gActiveHost = host; }
    ~ActiveHostScope() { gActiveHost = previous_; }

private:
    ScreenHost* previous_;
};

// Opaque black, for when nothing can draw. The callers have already raised the multiplier to at
// least 1, so 1280 x 720 at 2 gives 2560 x 1440.
engine::Image plainPicture(WindowSize size, int multiplier) {
    return engine::Image(size.width * multiplier, size.height * multiplier, engine::Color32{0, 0, 0, 255});
}

// SDL counts left, middle, right, while the engine's numbers put right before middle, so this
// can't be a subtraction. Other buttons give -1, which onButton() drops.
int pointerButtonFor(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

// The window's side of a run: draws frames, captures, and turns SDL events into engine input.
class WindowedHost : public ScreenHost {
public:
    // drawer_ must stay declared above fingers_: members are built in declaration order, and
    // fingers_ is built from the drawer's interface.
    WindowedHost(engine::Runtime& rt, SdlWindow& window, const WindowOptions& options, const FrontendHooks& hooks)
        : runtime_(rt), window_(window), drawer_(rt, options.fonts), fingers_(drawer_.ui()), drawn_(hooks.drawn) {
        drawer_.scene().setMarkerLabeler(hooks.markerLabels);
        drawer_.scene().setLightPath(options.light);
    }

    bool valid() const { return drawer_.valid(); }
    SceneDrawer& drawer() { return drawer_; }

    void drawFrame() {
        WindowSize s = window_.drawableSize();
        // Framebuffer 0 is the window's own. Binding it first makes the picture land there
        // whatever target was bound before.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        drawer_.draw(s.width, s.height);
        if (drawn_) drawn_(drawer_.renderer());
        window_.swap();
    }

    // Has the scene drawn at the multiplied size, so a larger capture gains detail where
    // stretching the window's pixels would not.
    engine::Image captureScreen(int multiplier) override {
        WindowSize s = window_.drawableSize();
        multiplier = std::max(multiplier, 1);
        return drawer_.capture(s.width * multiplier, s.height * multiplier);
    }

    WindowSize screenSize() const override { return window_.drawableSize(); }
    std::optional<std::vector<std::string>> layoutProblems() override { return drawer_.layoutProblems(); }

    // False when the window was asked to close.
    bool handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: onKey(e.key); break;
        case SDL_TEXTINPUT:
            // Text that arrives while no field is being typed in is dropped here; the game gets
            // its keys from onKey().
            if (drawer_.ui().typing()) drawer_.ui().textInput(runtime_, e.text.text);
            break;
        case SDL_TEXTEDITING:  // an input method composing (Chinese, Japanese): shown at the caret
            if (drawer_.ui().typing()) drawer_.ui().textEditing(e.edit.text, e.edit.start);
            break;
        case SDL_MOUSEMOTION: onMotion(e.motion); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: onButton(e.button); break;
        case SDL_MOUSEWHEEL: onWheel(e.wheel); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: onFinger(e.tfinger); break;
        default: break;
        }
        return true;
    }

private:
    // Window coordinates -> reference units (origin top left) and engine pixels (origin bottom left).
    // The interface sits in the window at one scale, centred, exactly as UiRenderer draws it.
    UiViewport viewport() const {
        // Starting from 1 and clamping to 1 keeps a window without area from giving the fit a zero
        // size.
        int w = 1, h = 1;
        SDL_GetWindowSize(window_.handle(), &w, &h);
        return UiViewport::fit(static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1)));
    }
    void toReference(int x, int y, float& rx, float& ry) const {
        UiViewport v = viewport();
        rx = v.toReferenceX(static_cast<float>(x));
        ry = v.toReferenceY(static_cast<float>(y));
    }

public:
    // Tells the input method where the caret is, so its candidate list opens beside it.
    void placeCandidateList() {
        std::optional<UiRect> caret = drawer_.ui().caretRect();
        // With no caret on show the input method keeps the last place it was told.
        if (!caret) return;
        UiViewport v = viewport();
        // The cast cuts fractions off, so a caret 2 units wide at scale 0.4 would become 0 pixels;
        // the floor of 1 keeps the rectangle from being empty.
        SDL_Rect r{static_cast<int>(v.toTargetX(caret->x0)), static_cast<int>(v.toTargetY(caret->y0)),
                   std::max(1, static_cast<int>(caret->width() * v.scale)), std::max(1, static_cast<int>(caret->height() * v.scale))};
        // Runs before each step, so SDL is told only when the caret's place or height has changed.
        if (r.x == candidate_.x && r.y == candidate_.y && r.h == candidate_.h) return;
        candidate_ = r;
        SDL_SetTextInputRect(&r);
    }

private:
    // Mouse events count in window units, which differ from pixels on a high-density display. With
    // a 1280 x 720 window over 2560 x 1440 pixels, (100, 50) becomes (200, 1340): doubled, then y
    // flipped to count from the bottom.
    engine::Vec2 toEnginePixels(int x, int y) const {
        int w = 1, h = 1;
        SDL_GetWindowSize(window_.handle(), &w, &h);
        WindowSize d = window_.drawableSize();
        float sx = static_cast<float>(d.width) / std::max(w, 1), sy = static_cast<float>(d.height) / std::max(h, 1);
        return {x * sx, d.height - y * sy};
    }

    void onKey(const SDL_KeyboardEvent& k) {
        bool down = k.type == SDL_KEYDOWN;
        if (down && k.keysym.sym == SDLK_F11) {
            // A held key repeats; without this test the window would flip between modes until F11
            // is let go.
            if (!k.repeat) window_.toggleFullscreen();
            return;
        }
        EngineUi& ui = drawer_.ui();
        // Decides who owns the keyboard: a field being edited takes the press and returns, so
        // typing a letter does not also move something in the game.
        if (ui.typing()) {
            // The field has the keyboard (held keys repeat); the game does not see the key.
            if (!down) return;
            engine::KeyModifiers mods;
            mods.control = (k.keysym.mod & KMOD_CTRL) != 0;
            mods.shift = (k.keysym.mod & KMOD_SHIFT) != 0;
            mods.alt = (k.keysym.mod & KMOD_ALT) != 0;
            ui.editKey(engineKeyFor(k.keysym.sym), mods);
            return;
        }
        // The game tracks held keys by press and release, so repeats are left out of its queue.
        if (k.repeat) return;
        engine::Key key = engineKeyFor(k.keysym.sym);
        if (key != engine::Key::Unknown) runtime_.input().queueKey(key, down);
    }

    void onMotion(const SDL_MouseMotionEvent& m) {
        lastX_ = m.x;
        lastY_ = m.y;
        runtime_.input().queuePointerMove(toEnginePixels(m.x, m.y));
        // The travel itself too: with the pointer locked (a first-person look) the place stays put.
        runtime_.input().queuePointerDelta({static_cast<float>(m.xrel), static_cast<float>(m.yrel)});
        // The interface follows the pointer only during a left drag; plain movement reaches just
        // the engine's input queue.
        if (leftHeld_) {
            float rx, ry;
            toReference(m.x, m.y, rx, ry);
            drawer_.ui().pointerDrag(runtime_, rx, ry);
        }
    }

    void onButton(const SDL_MouseButtonEvent& b) {
        int button = pointerButtonFor(b.button);
        if (button < 0) return;
        bool down = b.type == SDL_MOUSEBUTTONDOWN;
        lastX_ = b.x;
        lastY_ = b.y;
        // Queued before the button so the engine sees the click at its own place, even if no
        // motion event came first.
        runtime_.input().queuePointerMove(toEnginePixels(b.x, b.y));
        runtime_.input().queuePointerButton(button, down);
        // Right and middle clicks end here: the interface answers to the left button alone.
        if (button != 0) return;
        leftHeld_ = down;
        float rx, ry;
        toReference(b.x, b.y, rx, ry);
        if (down)
            drawer_.ui().pointerDown(runtime_, rx, ry, std::max<int>(b.clicks, 1), (SDL_GetModState() & KMOD_SHIFT) != 0);
        else
            drawer_.ui().pointerUp(runtime_, rx, ry);
    }

    // Finger places come as fractions of the window.
    void onFinger(const SDL_TouchFingerEvent& f) {
        // Fingers go to fingers_, keyed by fingerId so that several can be down at once, and not
        // into the engine's pointer queue. In a window 1280 wide, an f.x of 0.5 is window x 640,
        // which is then turned into reference units.
        int w = 1, h = 1;
        SDL_GetWindowSize(window_.handle(), &w, &h);
        UiViewport v = viewport();
        const float rx = v.toReferenceX(f.x * static_cast<float>(w)), ry = v.toReferenceY(f.y * static_cast<float>(h));
        if (f.type == SDL_FINGERDOWN)
            fingers_.down(runtime_, f.fingerId, rx, ry);
        else if (f.type == SDL_FINGERMOTION)
            fingers_.move(runtime_, f.fingerId, rx, ry);
        else
            fingers_.up(runtime_, f.fingerId, rx, ry);
    }

    void onWheel(const SDL_MouseWheelEvent& w) {
        float rx, ry;
        // The place comes from the last motion or button event, which is why both handlers store
        // it.
        toReference(lastX_, lastY_, rx, ry);
        // With a flipped direction SDL reports the opposite sign, so 1 becomes -1 and a turn of
        // the wheel means the same on either setting.
        float steps = static_cast<float>(w.y) * (w.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
        drawer_.ui().wheel(runtime_, rx, ry, steps);
        // The world hears the wheel too (a camera zooms); it checks for itself what lies under the pointer.
        runtime_.input().queueWheel(steps);
    }

    // The runtime and the window are borrowed and must outlive this host.
    engine::Runtime& runtime_;
    SdlWindow& window_;
    SceneDrawer drawer_;
    TouchFingers fingers_;
    std::function<void(const FrameRenderer&)> drawn_;
    bool leftHeld_ = false;
    int lastX_ = 0, lastY_ = 0;  // last pointer place in window coordinates (the wheel acts there)
    // Its height of 0 can't match a real caret, whose height is at least 1, so the first one is
    // always sent.
    SDL_Rect candidate_{-1, -1, 0, 0};
};

// Tells the engine the screen size and applies its pointer wishes before each frame.
void syncPlatform(engine::Runtime& rt, SdlWindow& window) {
    // A minimised window may have no area; the engine then keeps its last size.
    WindowSize s = window.drawableSize();
    engine::Platform& p = rt.platform();
    if (s.width > 0 && s.height > 0 && (p.screenWidth() != s.width || p.screenHeight() != s.height))
        p.setScreenSize(s.width, s.height);
    // Compares SDL's real state with the engine's wish, so SDL is called only on a difference and
    // a state changed elsewhere is corrected on the next frame.
    bool locked = SDL_GetRelativeMouseMode() == SDL_TRUE;
    if (locked != p.pointerLocked()) SDL_SetRelativeMouseMode(p.pointerLocked() ? SDL_TRUE : SDL_FALSE);
    int shown = SDL_ShowCursor(SDL_QUERY);
    if ((shown == SDL_ENABLE) != p.pointerVisible()) SDL_ShowCursor(p.pointerVisible() ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace

ScreenHost* activeScreenHost() { return gActiveHost; }

engine::Image captureScreen(int multiplier) {
    multiplier = std::max(multiplier, 1);
    if (gActiveHost) return gActiveHost->captureScreen(multiplier);
    return plainPicture({}, multiplier);
}

// Declaration order matters: members are destroyed from the bottom up, so active goes before the
// host it names, and the host before the window it draws in.
struct WindowRun::State {
    engine::Runtime& runtime;
    WindowOptions options;
    std::function<bool()> perFrame;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<WindowedHost> host;
    std::unique_ptr<ActiveHostScope> active;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

std::unique_ptr<WindowRun> WindowRun::open(engine::Runtime& runtime, const WindowOptions& options,
                                           std::function<bool()> perFrame, FrontendHooks hooks) {
    std::string error;
    // Fingers work the interface themselves (TouchFingers); as a made-up mouse they would also fire
    // and turn the view.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The interface's glyphs are rasterised while the window and its drawing context come up.
    FontSet::prepare(options.fonts);
    // The window comes before the host because its drawing context must exist when the host's
    // renderer is built.
    auto window = SdlWindow::open(options, error);
    if (!window) {
        FontSet::discardPrepared();
        spdlog::error("frontend: cannot open the window: {}", error);
        return nullptr;
    }
    auto host = std::make_unique<WindowedHost>(runtime, *window, options, hooks);
    FontSet::discardPrepared();  // taken by the interface's renderer, unless it failed before
    // Nothing is registered with the runtime yet, so returning is enough: the locals go in reverse
    // order, host before window.
    if (!host->valid()) {
        spdlog::error("frontend: the renderer could not be set up");
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<WindowRun> run(new WindowRun());
    run->state_.reset(new State{runtime, options, std::move(perFrame), std::move(window), std::move(host), nullptr});
    State& s = *run->state_;
    s.active = std::make_unique<ActiveHostScope>(s.host.get());
    // Copy and paste reach the desktop's clipboard while the window is open.
    engine::Clipboard::install(
        [] {
            char* text = SDL_GetClipboardText();
            std::string out = text ? text : "";
            // SDL hands over ownership of the text, so it is freed once copied into out.
            SDL_free(text);
            return out;
        },
        [](std::string_view text) { SDL_SetClipboardText(std::string(text).c_str()); });
    // The host sits on the heap, so this pointer stays good when ownership moves. ~WindowRun()
    // takes both hooks away before deleting it.
    WindowedHost* drawn = s.host.get();
    runtime.setDrawHook([drawn](engine::Runtime&) { drawn->drawFrame(); });
    runtime.platform().setScreenCapture([drawn](int multiplier) { return drawn->captureScreen(multiplier); });
    return run;
}

bool WindowRun::frame() {
    State& s = *state_;
    SDL_Event e;
    bool running = true;
    // Empties the queue even after a close request, so the events behind it are still handled
    // before the run ends.
    while (SDL_PollEvent(&e))
        if (!s.host->handle(e)) running = false;
    // Checked before perFrame, which is therefore not called again once the run is ending.
    if (!running || s.runtime.platform().quitRequested()) return false;
    if (s.perFrame && !s.perFrame()) return false;
    // After the events and perFrame, so a resize or a pointer wish from either counts in this very
    // step.
    syncPlatform(s.runtime, *s.window);
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - s.last).count();
    // Set to the real time, so whatever the limit cuts off is dropped and never caught up: after a
    // stall of 2.5 s the step gets 0.1 s.
    s.last = now;
    // A long stall (a dragged window, a breakpoint) must not become one huge game step.
    dt = std::clamp(dt, 0.0, 0.1);
    s.host->placeCandidateList();
    // A fixed step ignores the measured time, so each frame advances the game equally however long
    // it took.
    if (s.options.clock == FrameClock::FixedStep)
        s.runtime.step();
    else
        s.runtime.step(dt);
    return true;
}

WindowRun::~WindowRun() {
    if (!state_) return;
    // The order is needed: first the hooks that call the host, then its registration, then the
    // host while the window's context still exists, and the window last.
    state_->runtime.setDrawHook(nullptr);
    state_->runtime.platform().setScreenCapture(nullptr);
    engine::Clipboard::install({}, {});
    state_->active.reset();
    state_->host.reset();
    state_->window.reset();
}

int runWindowed(engine::Runtime& runtime, const WindowOptions& options, std::function<bool()> perFrame,
                FrontendHooks hooks) {
    auto run = WindowRun::open(runtime, options, std::move(perFrame), std::move(hooks));
    if (!run) return 1;
    while (run->frame()) {
    }
    return 0;
}

HeadlessRenderer::HeadlessRenderer(engine::Runtime& runtime, WindowSize size, FrontendHooks hooks, FontPaths fonts)
    : runtime_(runtime), size_(size) {
    // One bad side replaces both: 800 x 0 becomes the default size, not 800 wide.
    if (size_.width <= 0 || size_.height <= 0) size_ = WindowSize{};
    std::string error;
    context_ = EglOffscreenContext::create(error);
    if (!context_) {
        spdlog::warn("frontend: headless captures are plain pictures: {}", error);
    } else {
        drawer_ = std::make_unique<SceneDrawer>(runtime, std::move(fonts));
        if (!drawer_->valid()) {
            spdlog::warn("frontend: headless renderer could not be set up; captures are plain pictures");
            // A null drawer_ is what hasGl() and the captures test, so a failed renderer acts just
            // like a missing context.
            drawer_.reset();
        } else {
            drawer_->scene().setMarkerLabeler(std::move(hooks.markerLabels));
        }
    }
    // Registered even without GL, so plain pictures still come in this renderer's size.
    previousHost_ = gActiveHost;
    gActiveHost = this;
    runtime_.platform().setScreenSize(size_.width, size_.height);
    runtime_.platform().setScreenCapture([this](int multiplier) { return captureScreen(multiplier); });
}

HeadlessRenderer::~HeadlessRenderer() {
    runtime_.platform().setScreenCapture(nullptr);
    if (gActiveHost == this) gActiveHost = previousHost_;
    // GL deletes act on the current context, and another may have been made current since.
    // context_ itself goes after this body.
    if (context_) context_->makeCurrent();
    drawer_.reset();
}

std::optional<std::vector<std::string>> HeadlessRenderer::layoutProblems() {
    if (!drawer_) return std::nullopt;
    // drawer_ exists only if context_ does, so the test above covers both.
    context_->makeCurrent();
    return drawer_->layoutProblems();
}

std::optional<std::vector<std::string>> checkLayout() {
    if (!gActiveHost) return std::nullopt;
    return gActiveHost->layoutProblems();
}

engine::Image HeadlessRenderer::captureScreen(int multiplier) {
    multiplier = std::max(multiplier, 1);
    if (!drawer_) return plainPicture(size_, multiplier);
    context_->makeCurrent();
    return drawer_->capture(size_.width * multiplier, size_.height * multiplier);
}

}  // namespace frontend
