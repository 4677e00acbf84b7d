/*
 * Runs the engine's interface and render settings through the real renderer and looks at the
 * outcome in pixels or control state. One fixture captures without a display; the other opens a
 * window on a virtual X server and feeds it SDL events at chosen frames. Positions in both are
 * window pixels from the top-left, which equal reference units as long as the picture is 1280 by
 * 720. Either fixture skips its tests when the machine lacks what it needs.
 */
#include "FrontendTestSupport.h"
#include "frontend/Frontend.h"

#include "engine/core/Runtime.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace frontend {
namespace {

namespace ui = engine::ui;

// Colour at a point given in window terms (top-left origin) of an engine picture (bottom row first).
engine::Color32 at(const engine::Image& img, int x, int yFromTop) { return img.pixel32(x, img.height() - 1 - yFromTop); }

// Mean absolute difference per byte, from 0 for equal pictures to 255. Pictures of different size,
// or empty ones, give -1, which fails both the "greater than" and the "equals 0" checks.
double difference(const engine::Image& a, const engine::Image& b) {
    if (a.width() != b.width() || a.height() != b.height() || a.empty()) return -1;
    double sum = 0;
    for (std::size_t i = 0; i < a.bytes().size(); ++i) sum += std::abs(int(a.bytes()[i]) - int(b.bytes()[i]));
    return sum / static_cast<double>(a.bytes().size());
}

// Headless captures of interface and render settings read straight from the engine.
class HeadlessSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without DISPLAY the renderer cannot lean on an X server and must manage with a
        // surfaceless context.
        unsetenv("DISPLAY");
        // The scene has to be registered before it can be loaded by name in the next statement.
        rt_.scenes().registerScene("GrassScene", 0, [](engine::Scene& s) {
            testing::addFlatGround(s, {0.38f, 0.55f, 0.25f, 1});
        });
        rt_.loadSceneNow("GrassScene");
        headless_ = std::make_unique<HeadlessRenderer>(rt_);
        // Skipping here ends SetUp and the test body does not run, so light_ staying null does no
        // harm.
        if (!headless_->hasGl()) GTEST_SKIP() << "no surfaceless EGL on this machine";
        rt_.renderSettings().skyMaterial = "MEP_Sky_01";
        light_ = &rt_.createObject("mainLight").addComponent<engine::Light>();
        light_->gameObject().transform.rotation = engine::Quat::euler(50, -30, 0);
    }
    // Steps the runtime once before capturing, so changes made since the last shot take effect in
    // the picture.
    engine::Image shot() {
        rt_.step();
        return headless_->captureScreen(1);
    }

    // The runtime is declared before the renderer built on it, so the renderer is destroyed first.
    engine::Runtime rt_;
    std::unique_ptr<HeadlessRenderer> headless_;
    engine::Light* light_ = nullptr;
};

TEST_F(HeadlessSceneTest, RedImageShowsAtItsRectangle) {
    engine::GameObject& canvas = ui::canvas(rt_, "Canvas");
    ui::image(canvas, "Red", ui::Place::topLeft(100, 200, 200, 60), nullptr, engine::Color::red());
    engine::Image img = shot();
    // The image covers x 100..300 and y 200..260. These samples lie 2 to 3 pixels inside two
    // opposite corners and in the middle; the next loop takes points just outside each of the four
    // edges.
    for (auto [x, y] : {std::pair{102, 202}, {297, 257}, {200, 230}}) {
        auto c = at(img, x, y);
        EXPECT_EQ(c.r, 255) << x << "," << y;
        EXPECT_EQ(c.g, 0) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{98, 230}, {303, 230}, {200, 197}, {200, 263}})
        EXPECT_FALSE(at(img, x, y).r == 255 && at(img, x, y).g == 0) << "outside at " << x << "," << y;
}

TEST_F(HeadlessSceneTest, LabelsDrawInTheirColour) {
    engine::GameObject& canvas = ui::canvas(rt_, "Canvas");
    // A black panel behind the text adds nothing to any channel, so the sums below come from the
    // letters alone.
    ui::panel(canvas, "Back", ui::Place::topLeft(0, 0, 400, 100), engine::Color::black());
    engine::Label& saved = ui::label(canvas, "TextSaved", ui::Place::topLeft(0, 0, 400, 100), "SAVED SAVED", 40);
    saved.color = engine::Color::green();
    // Adds up one colour channel (0 red, 1 green, otherwise blue) over the panel's 400 by 100
    // pixels.
    auto inkIn = [&](const engine::Image& img, int channel) {
        long sum = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 400; ++x) {
                auto c = at(img, x, y);
                sum += channel == 0 ? c.r : channel == 1 ? c.g : c.b;
            }
        return sum;
    };
    engine::Image green = shot();
    // The factor 20 asks for a nearly pure colour, and the added 1000 makes a picture without any
    // text fail instead of passing as 0 against 0.
    EXPECT_GT(inkIn(green, 1), 20 * inkIn(green, 0) + 1000);
    saved.color = engine::Color::red();
    engine::Image red = shot();
    EXPECT_GT(inkIn(red, 0), 20 * inkIn(red, 1) + 1000);
    saved.setText("");
    EXPECT_EQ(inkIn(shot(), 0), 0) << "an empty label leaves the black panel";
}

TEST_F(HeadlessSceneTest, HiddenPanelsAndDisabledImagesDrawNothing) {
    engine::GameObject& canvas = ui::canvas(rt_, "Canvas");
    engine::GameObject& panel = ui::panel(canvas, "Panel", ui::Place::topLeft(0, 0, 400, 300), engine::Color::red());
    engine::Image shown = shot();
    EXPECT_EQ(at(shown, 200, 150).r, 255);
    panel.setActive(false);
    engine::Image hidden = shot();
    // What shows behind the panel is scenery of no fixed colour, so only a change is required.
    EXPECT_NE(at(hidden, 200, 150), at(shown, 200, 150));
}

TEST_F(HeadlessSceneTest, HigherSortOrderCanvasDrawsOnTop) {
    // The canvas with the higher order is made first; if creation order decided, the red image
    // would end up on top.
    engine::GameObject& modal = ui::canvas(rt_, "ModalCanvas", 10);
    ui::image(modal, "ModalPanel", ui::Place::topLeft(0, 0, 300, 300), nullptr, engine::Color::blue());
    engine::GameObject& base = ui::canvas(rt_, "Canvas", 0);
    ui::image(base, "Below", ui::Place::topLeft(0, 0, 300, 300), nullptr, engine::Color::red());
    auto c = at(shot(), 150, 150);
    EXPECT_EQ(c.b, 255);
    EXPECT_EQ(c.r, 0);
}

TEST_F(HeadlessSceneTest, PicturesShowUprightFromEnginePictures) {
    // The smallest picture that tells top from bottom: two rows, red above blue.
    auto pic = std::make_shared<engine::Image>(2, 2);
    pic->setPixel32(0, 1, {255, 0, 0, 255});  // top row red (rows count up from the bottom)
    pic->setPixel32(1, 1, {255, 0, 0, 255});
    pic->setPixel32(0, 0, {0, 0, 255, 255});
    pic->setPixel32(1, 0, {0, 0, 255, 255});
    engine::GameObject& canvas = ui::canvas(rt_, "Canvas");
    ui::image(canvas, "Icon", ui::Place::topLeft(500, 100, 200, 200), pic);
    engine::Image img = shot();
    // The icon spans y 100..300. Samples 10 pixels from the top and bottom edges keep clear of the
    // middle, where the two rows meet, and the loose limits leave room for smoothing.
    EXPECT_GT(at(img, 600, 110).r, 200);
    EXPECT_LT(at(img, 600, 110).b, 60);
    EXPECT_GT(at(img, 600, 290).b, 200);
    EXPECT_LT(at(img, 600, 290).r, 60);
}

TEST_F(HeadlessSceneTest, RenderSettingsChangesShowInTheNextCapture) {
    // Each change below is undone before the next, so every comparison with base shows the effect
    // of one setting.
    engine::Image base = shot();
    rt_.renderSettings().fog = true;
    rt_.renderSettings().fogDensity = 0.03f;
    engine::Image foggy = shot();
    // A mean of 3 levels per byte over the whole picture is well beyond a few stray pixels.
    EXPECT_GT(difference(base, foggy), 3.0) << "fog";
    rt_.renderSettings().fog = false;
    rt_.renderSettings().skyMaterial = "MEP_MoonShine";
    engine::Image night = shot();
    EXPECT_GT(difference(base, night), 3.0) << "sky";
    rt_.renderSettings().skyMaterial = "MEP_Sky_01";
    light_->color = engine::Color{1, 0, 0, 1};
    engine::Image red = shot();
    EXPECT_GT(difference(base, red), 3.0) << "light colour";
    light_->color = engine::Color::white();
    rt_.renderSettings().ambientColor = engine::Color{0, 0, 1, 1};
    engine::Image blue = shot();
    EXPECT_GT(difference(base, blue), 1.0) << "ambient colour";
    rt_.renderSettings().ambientColor = engine::RenderSettings{}.ambientColor;
    // Exact equality shows that the earlier settings left nothing behind. fogDensity is still 0.03
    // here, so it must have no effect while fog is off, and the steps taken in between must not
    // alter the picture.
    EXPECT_EQ(difference(base, shot()), 0.0) << "same settings, same picture";
}

TEST_F(HeadlessSceneTest, EngineCapturesGoThroughTheRenderer) {
    engine::GameObject& canvas = ui::canvas(rt_, "Canvas");
    ui::image(canvas, "Red", ui::Place::topLeft(0, 0, 100, 100), nullptr, engine::Color::red());
    rt_.step();
    // Asks the engine's platform rather than the renderer, which checks that the renderer has
    // hooked itself into the engine's own capture call.
    engine::Image twice = rt_.platform().captureScreen(2);
    ASSERT_EQ(twice.width(), 2560);
    ASSERT_EQ(twice.height(), 1440);
    // At scale 2 the 100 pixel image reaches to 200, so (100, 100) is inside; unscaled it would
    // lie just past the corner.
    EXPECT_EQ(at(twice, 100, 100).r, 255) << "the interface scales with the capture";
    // Reads as "not pure red": (300, 300) is outside the image even when doubled.
    EXPECT_NE(at(twice, 300, 300).r == 255 && at(twice, 300, 300).g == 0, true);
    // Destroying the renderer must also unhook it, so the platform can still capture without
    // calling into a dead object.
    headless_.reset();
    engine::Image plain = rt_.platform().captureScreen(1);
    EXPECT_EQ(plain.width(), 1280);
    EXPECT_EQ(plain.pixel32(10, 10), plain.pixel32(1000, 600)) << "without a renderer the capture is plain";
}

// The window's input path: SDL events in, engine controls react.
class WindowInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The virtual server has to be up before a window can be opened, so it comes first.
        xvfb_ = testing::XvfbServer::start();
        if (!xvfb_) GTEST_SKIP() << "Xvfb is not available";
        engine::RuntimeOptions o;
        o.headless = false;
        rt_ = std::make_unique<engine::Runtime>(o);
        canvas_ = &ui::canvas(*rt_, "Canvas");
        // The scripts below count frames, so the loop need not wait for a screen refresh, and the
        // clock advances by a fixed step.
        options_.vsync = false;
        options_.clock = FrameClock::FixedStep;
    }

    // Runs the window, pushing the scripted events at their frames; stops after the last one.
    struct Step {
        int frame;
        std::function<void()> act;
    };
    // Calls the steps whose frame number matches, in list order. The end is taken from the last
    // element, so the list must finish with its highest frame. With a last step at 12 the callback
    // returns true up to frame 14 and false at 15, leaving the window time to handle events pushed
    // by the final step. An empty list runs the same few frames from 0.
    void run(std::vector<Step> steps) {
        int frame = 0;
        int last = steps.empty() ? 0 : steps.back().frame;
        runWindowed(*rt_, options_, [&] {
            for (auto& s : steps)
                if (s.frame == frame) s.act();
            return frame++ <= last + 2;
        });
    }
    // Pushes a left button event. The click count has to be given by hand, since a pushed event
    // does not pass through SDL's own double-click timing.
    static void mouse(Uint32 type, int x, int y, Uint8 clicks = 1) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    // Press and release fall on successive frames, so a click at frame 2 also uses frame 3. The
    // lambdas copy the coordinates because they run later, inside run(), when these parameters are
    // gone.
    static void clickAt(std::vector<Step>& steps, int frame, int x, int y) {
        steps.push_back({frame, [=] { mouse(SDL_MOUSEBUTTONDOWN, x, y); }});
        steps.push_back({frame + 1, [=] { mouse(SDL_MOUSEBUTTONUP, x, y); }});
    }
    static void type(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event holds its text in a fixed array; snprintf cuts longer text to fit and always
        // ends it with a zero.
        std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
        SDL_PushEvent(&e);
    }
    // Pushes down and up together. SDL copies the event into its queue, so the same variable can
    // be changed and pushed again.
    static void key(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
    }

    // Members are destroyed in reverse order: the runtime goes first and the server it draws on
    // last.
    std::unique_ptr<testing::XvfbServer> xvfb_;
    std::unique_ptr<engine::Runtime> rt_;
    engine::GameObject* canvas_ = nullptr;
    WindowOptions options_;
};

TEST_F(WindowInterfaceTest, ClicksReachButtonsAndSwitches) {
    engine::Button& button = ui::button(*canvas_, "ButtonSaveScene", ui::Place::topLeft(100, 100, 200, 50), "Save");
    engine::Toggle& fog = ui::toggle(*canvas_, "ToggleWantFog", ui::Place::topLeft(100, 300, 200, 30), "Fog");
    engine::Button& locked = ui::button(*canvas_, "ButtonLocked", ui::Place::topLeft(500, 100, 200, 50), "No");
    // The locked button is hit squarely below; only this flag keeps it from counting.
    locked.interactable = false;
    int clicks = 0, lockedClicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    locked.onClick.addListener([&] { ++lockedClicks; });
    std::vector<Step> steps;
    // Each click takes two frames, so starting them three apart keeps one from running into the
    // next.
    clickAt(steps, 2, 200, 125);
    clickAt(steps, 5, 110, 315);
    clickAt(steps, 8, 600, 125);
    clickAt(steps, 11, 900, 600);  // on nothing
    run(steps);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(fog.isOn());
    EXPECT_EQ(lockedClicks, 0) << "a greyed-out button does nothing";
}

TEST_F(WindowInterfaceTest, PressAndReleaseOnDifferentControlsIsNoClick) {
    engine::Button& a = ui::button(*canvas_, "A", ui::Place::topLeft(100, 100, 200, 50), "A");
    engine::Button& b = ui::button(*canvas_, "B", ui::Place::topLeft(100, 300, 200, 50), "B");
    int clicks = 0;
    a.onClick.addListener([&] { ++clicks; });
    b.onClick.addListener([&] { ++clicks; });
    // Pressed on A at y 125 and released on B at y 325; neither may count it.
    run({{2, [] { mouse(SDL_MOUSEBUTTONDOWN, 200, 125); }}, {3, [] { mouse(SDL_MOUSEBUTTONUP, 200, 325); }}});
    EXPECT_EQ(clicks, 0);
}

TEST_F(WindowInterfaceTest, TypingEndsOnReturnAndWhenFocusLeaves) {
    engine::InputField& name = ui::inputField(*canvas_, "InputFieldGameName", ui::Place::topLeft(100, 100, 300, 40));
    engine::InputField& site = ui::inputField(*canvas_, "InputFieldWebSite", ui::Place::topLeft(100, 200, 300, 40));
    std::vector<std::string> ended;
    name.onEndEdit.addListener([&](const std::string& t) { ended.push_back("name:" + t); });
    site.onEndEdit.addListener([&](const std::string& t) { ended.push_back("site:" + t); });
    bool jSeen = false;
    std::vector<Step> steps;
    clickAt(steps, 2, 150, 120);
    // Letters arrive as text events and editing keys as key events: "Mon" and "jeu" make "Monjeu",
    // the backspace leaves "Monje", and the J key event adds no letter of its own.
    steps.push_back({5, [] { type("Mon"); type("jeu"); key(SDLK_BACKSPACE); key(SDLK_j); }});
    steps.push_back({7, [&] { jSeen = rt_->input().getKey(engine::Key::J); key(SDLK_RETURN); }});
    // The first field already ended on Return, so moving to the second must not report it again;
    // the size check below relies on that.
    clickAt(steps, 10, 150, 220);
    steps.push_back({13, [] { type("x.org"); }});
    clickAt(steps, 15, 900, 600);  // away from every field
    run(steps);
    EXPECT_FALSE(jSeen) << "keys typed into a field do not reach the game";
    // Stops the test before the two elements are read if either is absent.
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0], "name:Monje");
    EXPECT_EQ(ended[1], "site:x.org");
    EXPECT_FALSE(site.isFocused());
}

TEST_F(WindowInterfaceTest, AFieldFocusedByCodeTakesTheKeyboard) {
    engine::InputField& f = ui::inputField(*canvas_, "InputFieldNick", ui::Place::topLeft(100, 100, 300, 40));
    std::string ended;
    f.onEndEdit.addListener([&](const std::string& t) { ended = t; });
    // No click is involved: the window has to notice the focus set by code and start passing text
    // to the field, which is given two frames for it.
    run({{2, [&] { f.focus(); }}, {4, [] { type("ab"); }}, {6, [] { key(SDLK_RETURN); }}});
    EXPECT_EQ(ended, "ab");
}

TEST_F(WindowInterfaceTest, DropdownOpensAndChoosesFromItsList) {
    engine::Dropdown& d = ui::dropdown(*canvas_, "DropdownHuntAtMeter", ui::Place::topLeft(100, 100, 200, 30),
                                       {"10", "20", "30"});
    std::vector<int> changes;
    d.onValueChanged.addListener([&](int v) { changes.push_back(v); });
    std::vector<Step> steps;
    clickAt(steps, 2, 150, 115);
    // Checked while the window runs, because the second click closes the list again.
    steps.push_back({4, [&] { EXPECT_TRUE(d.isExpanded()); }});
    // The box ends at y 130 and rows are 30 high, so the third row spans 190..220 and the click at
    // 200 chooses index 2.
    clickAt(steps, 5, 150, 100 + 30 + 30 * 2 + 10);  // third row below the box
    run(steps);
    EXPECT_EQ(d.value(), 2);
    EXPECT_FALSE(d.isExpanded());
    // One choice makes one report; opening the list makes none.
    EXPECT_EQ(changes, std::vector<int>{2});
}

TEST_F(WindowInterfaceTest, SliderFollowsTheDraggedPointer) {
    engine::Slider& s = ui::slider(*canvas_, "Slider", ui::Place::topLeft(100, 100, 400, 20), 0, 100, 0);
    // The press at x 200 alone would give 25. Dragging to 400 gives (400 - 100) / 400 of the
    // range, which is 75.
    run({{2, [] { mouse(SDL_MOUSEBUTTONDOWN, 200, 110); }},
         {3, [] { motion(400, 110); }},
         {4, [] { mouse(SDL_MOUSEBUTTONUP, 400, 110); }}});
    EXPECT_NEAR(s.value(), 75.0f, 1.0f);
}

TEST_F(WindowInterfaceTest, WheelScrollsTheViewUnderThePointer) {
    engine::ScrollRect& view = ui::scrollView(*canvas_, "ScrollLevels", ui::Place::topLeft(100, 100, 300, 200));
    // Twenty rows of 40 are 800 high in a view of 200, so there is room to scroll.
    for (int i = 0; i < 20; ++i) ui::button(ui::contentOf(view), "Level" + std::to_string(i), ui::Place::sized(280, 40));
    float before = view.verticalNormalizedPosition();
    // The pointer is moved first, as it is the pointer's place that decides which view the wheel
    // scrolls.
    auto wheel = [](int x, int y) {
        motion(x, y);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = -2;  // towards the user: further down the list
        SDL_PushEvent(&e);
    };
    float afterOutside = 0;
    // The position is read between the two turns of the wheel, so each one is judged by itself.
    run({{2, [&] { wheel(900, 600); }}, {4, [&] { afterOutside = view.verticalNormalizedPosition(); }},
         {5, [&] { wheel(250, 200); }}});
    EXPECT_EQ(afterOutside, before) << "the wheel away from the view leaves it";
    // The position counts from the bottom, so scrolling down lowers it.
    EXPECT_LT(view.verticalNormalizedPosition(), before);
}

TEST_F(WindowInterfaceTest, ColourPickerTakesTheColourUnderThePointer) {
    engine::ColorPicker& picker = ui::colorPicker(*canvas_, "ColorPicker", ui::Place::topLeft(100, 100, 200, 200),
                                                  engine::Color::red());
    std::vector<engine::Color> reported;
    picker.onColorChanged.addListener([&](engine::Color c) { reported.push_back(c); });
    // Bottom-left of the square is black; its top-right corner the pure hue.
    run({{2, [] { mouse(SDL_MOUSEBUTTONDOWN, 102, 298); }}, {3, [] { mouse(SDL_MOUSEBUTTONUP, 102, 298); }}});
    ASSERT_FALSE(reported.empty());
    EXPECT_LT(picker.color().r + picker.color().g + picker.color().b, 0.1f);
}

TEST_F(WindowInterfaceTest, ResizedWindowScalesTheInterfaceAndItsPresses) {
    ui::image(*canvas_, "Red", ui::Place::topLeft(640, 360, 640, 360), nullptr, engine::Color::red());
    engine::Button& b = ui::button(*canvas_, "ButtonSaveScene", ui::Place::topLeft(0, 0, 320, 180), "Save");
    int clicks = 0;
    b.onClick.addListener([&] { ++clicks; });
    engine::Image shot;
    std::vector<Step> steps;
    // Resized from within the loop, since the window exists only while runWindowed is running. The
    // steps that depend on the new size come a few frames later.
    steps.push_back({1, [] { SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 640, 360); }});
    clickAt(steps, 4, 100, 50);  // inside the button at half size
    // Captured while the window is still open; the picture outlives it in shot.
    steps.push_back({7, [&] { shot = captureScreen(1); }});
    run(steps);
    ASSERT_EQ(shot.width(), 640);
    ASSERT_EQ(shot.height(), 360);
    EXPECT_EQ(rt_->platform().screenWidth(), 640);
    // At scale 0.5 the image covers x 320..640 and y 180..360, so (500, 300) is inside and (300,
    // 300) just left of it.
    auto c = at(shot, 500, 300);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_NE(at(shot, 300, 300).g, 0) << "the red image covers only the bottom-right quarter";
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowInterfaceTest, KeysEditTheFieldAndCopyReachesTheDesktopClipboard) {
    engine::InputField& f = ui::inputField(*canvas_, "InputFieldGameName", ui::Place::topLeft(100, 100, 400, 40));
    std::string ended, desktop;
    f.onEndEdit.addListener([&](const std::string& t) { ended = t; });
    std::vector<Step> steps;
    clickAt(steps, 2, 150, 120);
    steps.push_back({5, [] { type("Forest Run"); }});
    // Ctrl+Shift+Left selects back over one word, "Run", and Ctrl+C copies it.
    steps.push_back({7, [] { key(SDLK_LEFT, KMOD_LCTRL | KMOD_LSHIFT); key(SDLK_c, KMOD_LCTRL); }});
    steps.push_back({9, [&] {
                         // SDL hands over a string that the caller must release with SDL_free, so
                         // it is copied into desktop first.
                         char* text = SDL_GetClipboardText();
                         desktop = text ? text : "";
                         SDL_free(text);
                         key(SDLK_HOME);
                         // Pasting at the start gives "RunForest Run" with the caret after "Run",
                         // so Delete takes the F.
                         key(SDLK_v, KMOD_RCTRL);
                         key(SDLK_DELETE);
                     }});
    // From "Runorest Run", Ctrl+Backspace at the end removes the last word but not the space
    // before it, which is why the expected text ends in a space.
    steps.push_back({11, [] { key(SDLK_END); key(SDLK_BACKSPACE, KMOD_LCTRL); key(SDLK_RETURN); }});
    run(steps);
    EXPECT_EQ(desktop, "Run") << "Ctrl+C puts the selection on the desktop's clipboard";
    EXPECT_EQ(ended, "Runorest ");
}

TEST_F(WindowInterfaceTest, AnInputMethodComposesAtTheCaretAndCommits) {
    engine::InputField& f = ui::inputField(*canvas_, "InputFieldNickName", ui::Place::topLeft(100, 100, 400, 40));
    std::string composing, textWhileComposing;
    // Stands in for an input method's progress report: the unfinished text and the caret's place
    // within it.
    auto editing = [](const char* text, int start) {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        std::snprintf(e.edit.text, sizeof e.edit.text, "%s", text);
        e.edit.start = start;
        e.edit.length = 0;
        SDL_PushEvent(&e);
    };
    std::vector<Step> steps;
    clickAt(steps, 2, 150, 120);
    // Moving left puts the caret between a and b, so a commit at the end of the text would be
    // noticed.
    steps.push_back({5, [] { type("ab"); key(SDLK_LEFT); }});
    steps.push_back({7, [&] { editing("zhong", 5); }});
    steps.push_back({9, [&] {
                         // While composing, the unfinished letters are held apart: composition()
                         // has them and text() is still "ab".
                         composing = f.composition();
                         textWhileComposing = f.text();
                         // An empty report closes the composition before the finished character
                         // arrives as ordinary text.
                         editing("", 0);
                         type("\xE4\xB8\xAD");  // the input method's result: 中
                     }});
    run(steps);
    EXPECT_EQ(composing, "zhong");
    EXPECT_EQ(textWhileComposing, "ab");
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the escape before it.
    EXPECT_EQ(f.text(), "a\xE4\xB8\xAD" "b") << "committed at the caret";
    EXPECT_TRUE(f.composition().empty());
}

TEST_F(WindowInterfaceTest, DoubleClickSelectsAWordAndDragSelects) {
    engine::InputField& f = ui::inputField(*canvas_, "InputFieldWebSite", ui::Place::topLeft(100, 100, 400, 40), "alpha beta gamma");
    std::string word, dragged;
    std::vector<Step> steps;
    steps.push_back({2, [] { mouse(SDL_MOUSEBUTTONDOWN, 110, 120); mouse(SDL_MOUSEBUTTONUP, 110, 120); }});
    // The second press at the same spot carries a click count of 2, which is what makes it a
    // double click.
    steps.push_back({3, [] { mouse(SDL_MOUSEBUTTONDOWN, 110, 120, 2); mouse(SDL_MOUSEBUTTONUP, 110, 120, 2); }});
    steps.push_back({5, [&] { word = f.selectedText(); }});
    // The drag runs from just inside the left edge to just inside the right edge of a field
    // spanning 100..500, past the end of the text, so all of it is selected.
    steps.push_back({6, [] { mouse(SDL_MOUSEBUTTONDOWN, 106, 120); }});
    steps.push_back({7, [] { motion(495, 120); }});
    steps.push_back({8, [&] { mouse(SDL_MOUSEBUTTONUP, 495, 120); }});
    steps.push_back({10, [&] { dragged = f.selectedText(); }});
    run(steps);
    EXPECT_EQ(word, "alpha");
    EXPECT_EQ(dragged, "alpha beta gamma");
}

TEST_F(WindowInterfaceTest, AWideWindowKeepsRoundIconsRoundAndPressesWhereTheyShow) {
    // A red disc on a transparent ground. Pixels within 31 of the centre 31.5 run from 1 to 62, so
    // it is 62 wide.
    auto disc = std::make_shared<engine::Image>(64, 64, engine::Color32{0, 0, 0, 0});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if ((x - 31.5f) * (x - 31.5f) + (y - 31.5f) * (y - 31.5f) <= 31.0f * 31.0f) disc->setPixel32(x, y, {255, 0, 0, 255});
    ui::image(*canvas_, "ImagePlayer", ui::Place::topLeft(540, 260, 200, 200), disc);
    engine::Button& b = ui::button(*canvas_, "ButtonSaveScene", ui::Place::topLeft(0, 0, 320, 180), "Save");
    int clicks = 0;
    b.onClick.addListener([&] { ++clicks; });
    engine::Image shot;
    std::vector<Step> steps;
    steps.push_back({1, [] { SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1600, 600); }});
    // One scale, 600 / 720: the layout is 1066.7 wide, centred with 266.7 on either side.
    clickAt(steps, 4, 100, 50);  // in the bar beside the layout: nothing there
    // (300 - 266.7) / 0.8333 = 40 and 50 / 0.8333 = 60. The earlier click gives x = -200, off the
    // layout; had the picture been stretched to the window, it would have hit the button at x 80
    // and made a second click.
    clickAt(steps, 7, 300, 50);  // the button, (40, 60) of the reference layout
    steps.push_back({10, [&] { shot = captureScreen(1); }});
    run(steps);
    ASSERT_EQ(shot.width(), 1600);
    ASSERT_EQ(shot.height(), 600);
    // The bounds start inside out, so if no red pixel is found x1 stays below x0 and the check
    // after the loop reports it.
    int x0 = 1600, x1 = -1, y0 = 600, y1 = -1;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 1600; ++x) {
            auto c = at(shot, x, y);
            if (c.r > 200 && c.g < 60 && c.b < 60) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    ASSERT_GE(x1, x0) << "the disc is drawn";
    const int width = x1 - x0 + 1, height = y1 - y0 + 1;
    EXPECT_NEAR(width, height, 2) << "round stays round";
    // 200 units * 0.8333 * 62 / 64 is about 161 pixels. Separate scales for width and height would
    // give about 242 by 161 instead.
    EXPECT_NEAR(width, 200.0 * 600 / 720 * 62 / 64, 4) << "the disc fills 62 of its picture's 64 pixels";
    EXPECT_NEAR((x0 + x1) / 2.0, 800, 3) << "the layout is centred";
    EXPECT_EQ(clicks, 1) << "presses map back through the same scale";
}

TEST_F(WindowInterfaceTest, QuitRequestClosesTheWindow) {
    int frames = 0;
    runWindowed(*rt_, options_, [&] {
        // The callback still returns true at this point, so it is the request and not the return
        // value that ends the loop; a fourth call would raise frames to 4. The limit of 100 keeps
        // a lost request from running for ever.
        if (++frames == 3) rt_->platform().requestQuit();
        return frames < 100;
    });
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(rt_->platform().screenWidth(), 1280);
}

}  // namespace
}  // namespace frontend
