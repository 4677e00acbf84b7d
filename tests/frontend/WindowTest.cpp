/*
 * Drives the real window loop on a private Xvfb display and the headless renderer without a
 * display, judging both by captured pictures, input state and return codes. The window tests act
 * from a callback that runs between frames: it pushes SDL events or takes captures at fixed frame
 * numbers and returns false to end the run. Events are pushed some frames before their effect is
 * read, since the loop has to poll them and the engine has to step first. Captures go through
 * whichever screen host is active, so they must be taken while the window or headless renderer
 * exists.
 */
#include "FrontendTestSupport.h"
#include "frontend/Frontend.h"
#include "frontend/SdlWindow.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/OrbitCamera.h"
#include "engine/scene/Scene.h"
#include "engine/world/SpawnPoint.h"

#include <gtest/gtest.h>

#include <set>

namespace frontend {
namespace {

// Looks at every seventh pixel both ways, 183 * 103 = 18849 samples for a 1280x720 picture, and
// ignores alpha. A blank picture gives 1.
int distinctColours(const engine::Image& img) {
    std::set<std::uint32_t> seen;
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7) {
            auto c = img.pixel32(x, y);
            seen.insert(c.r | (c.g << 8) | (c.b << 16));
        }
    return static_cast<int>(seen.size());
}

engine::RuntimeOptions windowedOptions() {
    engine::RuntimeOptions o;
    o.headless = false;
    return o;
}

// The X server has to start first because it sets DISPLAY, which the window needs later. It is
// also the first member, so it is destroyed last, after the runtime.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb_ = testing::XvfbServer::start();
        if (!xvfb_) GTEST_SKIP() << "Xvfb is not available";
        runtime_ = std::make_unique<engine::Runtime>(windowedOptions());
        runtime_->scenes().registerScene("ForestScene", 0, [](engine::Scene& s) {
            testing::addFlatGround(s, {0.24f, 0.45f, 0.18f, 1});
            // Markers come from SpawnPoint components, whatever the objects are called.
            auto& group = s.createObject("Spawns");
            auto& slot = s.createObject("Point", &group);
            slot.transform.position = {2, 0, -5};
            auto& point = slot.addComponent<engine::SpawnPoint>();
            // The number and slot set here come back as the group and slot passed to the marker
            // label hook.
            point.number = 3;
            point.slot = 2;
            s.createObject("instatiatePos_0", &group);  // a name alone makes no spawn point
        });
        runtime_->loadSceneNow("ForestScene");
        options_.vsync = false;
        options_.clock = FrameClock::FixedStep;
    }

    // Runs the window; `atFrame` is called between frames with the frame number until it returns false.
    int run(const std::function<bool(int)>& atFrame) {
        // The counter belongs to one call, so each run starts again at frame 0.
        int frame = 0;
        return runWindowed(*runtime_, options_, [&] { return atFrame(frame++); });
    }

    std::unique_ptr<testing::XvfbServer> xvfb_;
    std::unique_ptr<engine::Runtime> runtime_;
    WindowOptions options_;
};

TEST_F(WindowTest, OpensAt1280x720AndCapturesARealPicture) {
    engine::Image shot, doubled;
    WindowSize size;
    // The first three frames only let the window get going; the captures follow on frame 3, while
    // it is still open.
    int rc = run([&](int frame) {
        if (frame < 3) return true;
        size = activeScreenHost()->screenSize();
        shot = captureScreen(1);
        doubled = captureScreen(2);
        return false;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(size, (WindowSize{1280, 720}));
    ASSERT_EQ(shot.width(), 1280);
    ASSERT_EQ(shot.height(), 720);
    EXPECT_GT(distinctColours(shot), 100);
    EXPECT_EQ(doubled.width(), 2560);
    EXPECT_EQ(doubled.height(), 1440);
    EXPECT_EQ(activeScreenHost(), nullptr) << "the closed window no longer takes captures";
}

TEST_F(WindowTest, SdlEventsReachEngineInput) {
    bool sawKey = false, sawButton = false;
    engine::Vec2 pointer;
    int rc = run([&](int frame) {
        engine::Input& in = runtime_->input();
        if (frame == 2) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_j;
            e.key.keysym.scancode = SDL_SCANCODE_J;
            SDL_PushEvent(&e);
            SDL_Event m{};
            m.type = SDL_MOUSEBUTTONDOWN;
            m.button.button = SDL_BUTTON_LEFT;
            m.button.x = 100;
            // SDL counts y from the top, so 20 in a window 720 high becomes 720 - 20 = 700 for the
            // engine.
            m.button.y = 20;
            SDL_PushEvent(&m);
        }
        if (frame == 4) {
            // The step after the events were polled saw them "down this frame".
            sawKey = in.getKey(engine::Key::J);
            sawButton = in.getPointerButton(0);
            pointer = in.pointerPosition();
            return false;
        }
        return true;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(sawKey);
    EXPECT_TRUE(sawButton);
    EXPECT_FLOAT_EQ(pointer.x, 100);
    EXPECT_FLOAT_EQ(pointer.y, 700) << "engine pointer positions start at the bottom";
}

// The mouse in the window steers an orbit camera: a right-drag turns it, the wheel brings it nearer.
TEST_F(WindowTest, RightDragAndWheelSteerTheOrbitCamera) {
    engine::GameObject& eye = runtime_->createObject("Eye");
    eye.addComponent<engine::Camera>();
    auto& orbit = eye.addComponent<engine::OrbitCamera>();
    orbit.distance = 40;
    float yawAfterDrag = 0, distanceAfterWheel = 0;
    int rc = run([&](int frame) {
        auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
        SDL_Event e{};
        switch (frame) {
        case 2:
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_RIGHT;
            e.button.x = 640;
            e.button.y = 400;
            push(e);
            break;
        case 3:
        case 4:
            e.type = SDL_MOUSEMOTION;
            // The two motion events go to x = 680 and x = 720 with 40 relative pixels each, 80 in
            // all, and the button is released where the last one ended.
            e.motion.x = 640 + 40 * (frame - 2);
            e.motion.y = 400;
            e.motion.xrel = 40;
            e.motion.state = SDL_BUTTON_RMASK;
            push(e);
            break;
        case 5:
            e.type = SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_RIGHT;
            e.button.x = 720;
            e.button.y = 400;
            push(e);
            break;
        case 7:
            // Read two frames after the release, so the whole drag has been handled, and before
            // the wheel event is pushed.
            yawAfterDrag = orbit.yawDegrees;
            e.type = SDL_MOUSEWHEEL;
            e.wheel.y = 2;
            push(e);
            break;
        case 9: distanceAfterWheel = orbit.distance; return false;
        default: break;
        }
        return true;
    });
    EXPECT_EQ(rc, 0);
    // At 0.3 degrees per pixel the drag gives 24 degrees, with one degree of tolerance.
    EXPECT_NEAR(yawAfterDrag, 80 * 0.3f, 1.0f) << "80 pixels to the right";
    EXPECT_LT(distanceAfterWheel, 40.0f);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheRun) {
    int frames = 0;
    int rc = run([&](int frame) {
        frames = frame;
        if (frame == 2) {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        }
        // The limit of 50 frames keeps an ignored quit event from running the loop forever; frames
        // would then end at 50 and fail the check.
        return frame < 50;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(frames, 2) << "the quit event ends the loop before the next frame";
}

TEST_F(WindowTest, SpawnMarkersFollowTheLabelHook) {
    engine::Image without, with;
    // This run passes no hooks. Both runs capture at frame 2 of the same scene, so the pictures
    // can be compared.
    run([&](int frame) {
        if (frame == 2) without = captureScreen(1);
        return frame < 2;
    });
    int labelled = 0;
    FrontendHooks hooks;
    // The expectations run on every call, so a label request for any other group or slot fails the
    // test too.
    hooks.markerLabels = [&](int group, int slot) {
        ++labelled;
        EXPECT_EQ(group, 3);
        EXPECT_EQ(slot, 2);
        return std::optional<SpawnMarkerLabel>(SpawnMarkerLabel{"4", true});
    };
    int frame = 0;
    runWindowed(*runtime_, options_, [&] {
        if (frame == 2) with = captureScreen(1);
        // The old value is compared before the increment, so the third call, which takes the
        // capture, also ends the run.
        return frame++ < 2;
    }, hooks);
    EXPECT_GT(labelled, 0);
    ASSERT_EQ(with.width(), without.width());
    EXPECT_NE(with, without) << "the marker shows only with a labeler";
}

TEST(WindowOpenTest, NoDisplayIsAClearFailure) {
    const char* previous = getenv("DISPLAY");
    // The value is copied because setenv may invalidate the pointer from getenv; later previous is
    // only tested for null, to tell an unset variable from an empty one.
    std::string saved = previous ? previous : "";
    setenv("DISPLAY", ":59999", 1);
    // Naming the driver keeps SDL from falling back to one that needs no X server, which could let
    // the window open.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    engine::Runtime rt;
    // The callback returns false, so even a window that did open would close at once instead of
    // hanging the test.
    EXPECT_EQ(runWindowed(rt, {}, [] { return false; }), 1);
    unsetenv("SDL_VIDEODRIVER");
    if (previous) setenv("DISPLAY", saved.c_str(), 1); else unsetenv("DISPLAY");
}

TEST(HeadlessRendererTest, CapturesRealPicturesWithoutAnyDisplay) {
    unsetenv("DISPLAY");
    engine::Runtime rt;
    rt.scenes().registerScene("SandScene", 0, [](engine::Scene& s) {
        testing::addFlatGround(s, {0.86f, 0.72f, 0.46f, 1});
    });
    rt.loadSceneNow("SandScene");
    // Lives until the end of the test and serves as the host for the free captureScreen call
    // below.
    HeadlessRenderer headless(rt);
    if (!headless.hasGl()) GTEST_SKIP() << "no surfaceless EGL on this machine";
    rt.step();
    engine::Image shot = captureScreen(1);
    ASSERT_EQ(shot.width(), 1280);
    ASSERT_EQ(shot.height(), 720);
    EXPECT_GT(distinctColours(shot), 100);
    // Bottom rows (row 0 in engine pictures) show desert sand: more red than blue.
    auto c = shot.pixel32(640, 5);
    // The ground's red of 0.86 against its blue of 0.46 leaves a wide margin for lighting.
    EXPECT_GT(c.r, c.b);
    engine::Image doubled = headless.captureScreen(2);
    EXPECT_EQ(doubled.width(), 2560);
    EXPECT_EQ(doubled.height(), 1440);
    EXPECT_EQ(headless.captureScreen(0).width(), 1280) << "a multiplier below 1 counts as 1";
}

TEST(HeadlessRendererTest, WithoutAHostCapturesArePlainScreenSizedPictures) {
    // Needs every earlier window and headless renderer in this process to have given up its place
    // as host.
    ASSERT_EQ(activeScreenHost(), nullptr);
    engine::Image shot = captureScreen(2);
    EXPECT_EQ(shot.width(), 2560);
    EXPECT_EQ(shot.height(), 1440);
    // With nothing to draw from, the size still follows the multiplier but all sampled pixels
    // share one colour.
    EXPECT_EQ(distinctColours(shot), 1);
}

}  // namespace
}  // namespace frontend
