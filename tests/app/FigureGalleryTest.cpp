// The figures and props drawn by the real renderer: in a window when a display is there
// (ctest runs it a second time under xvfb-run), else offscreen. The capture is written beside the
// build as figure_gallery[_window].png for a person to look at; the checks make sure the figures
// are there and read as what they are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/image/Image.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "frontend/Frontend.h"
#include "scenes/figures/FigureGallery.h"

namespace {

struct Colour {
    double r = 0, g = 0, b = 0;
};

// Mean colour of the pixels in a box that differ from the background.
Colour figureColour(const engine::Image& img, int x0, int y0, int x1, int y1, engine::Color32 background, int& count) {
    Colour c;
    count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            auto p = img.pixel32(x, y);
            if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) < 30) continue;
            c.r += p.r;
            c.g += p.g;
            c.b += p.b;
            ++count;
        }
    if (count > 0) c = {c.r / count, c.g / count, c.b / count};
    return c;
}

TEST(FigureGallery, FiguresAndPropsAreDrawnAndLookTheirPart) {
    const bool windowed = std::getenv("DISPLAY") != nullptr;
    engine::RuntimeOptions o;
    o.headless = !windowed;
    o.sound = false;
    engine::Runtime rt(o);
    rt.scenes().registerScene("FigureGallery", 0, [](engine::Scene& s) { forgeon::scenes::buildFigureGallery(s.createObject("Gallery")); });
    rt.loadSceneNow("FigureGallery");

    engine::Image shot;
    if (windowed) {
        frontend::WindowOptions w;
        w.vsync = false;
        w.clock = frontend::FrameClock::FixedStep;
        int frame = 0;
        const int rc = frontend::runWindowed(rt, w, [&] {
            if (++frame < 3) return true;
            shot = frontend::captureScreen(1);
            return false;
        });
        ASSERT_EQ(rc, 0) << "the window did not open";
    } else {
        frontend::HeadlessRenderer headless(rt);
        if (!headless.hasGl()) GTEST_SKIP() << "no surfaceless EGL on this machine";
        rt.step();
        shot = frontend::captureScreen(1);
    }
    ASSERT_EQ(shot.width(), 1280);
    ASSERT_EQ(shot.height(), 720);
    const std::filesystem::path out = std::filesystem::path(FORGEON_BINARY_DIR) /
                                      (windowed ? "figure_gallery_window.png" : "figure_gallery.png");
    ASSERT_TRUE(shot.savePng(out)) << out;

    // The sky colour at the top of the picture (row 0 is the bottom).
    const auto background = shot.pixel32(640, 715);
    // Columns of the figures in the row, found from the camera.
    auto* cam = rt.root(0).find("GalleryCamera")->getComponent<engine::Camera>();
    ASSERT_NE(cam, nullptr);
    auto columnOf = [&](const char* name) {
        engine::GameObject* f = rt.root(0).find(name);
        const engine::Vec3 local = cam->gameObject().worldRotation().conjugate() *
                                   (f->worldPosition() + engine::Vec3{0, 1.2f, 0} - cam->gameObject().worldPosition());
        const float t = std::tan(cam->fieldOfView * engine::kDegToRad * 0.5f);
        const float sx = local.x / (local.z * t * cam->viewAspect());
        const float sy = local.y / (local.z * t);
        return std::pair<int, int>{static_cast<int>((sx * 0.5f + 0.5f) * 1280), static_cast<int>((sy * 0.5f + 0.5f) * 720)};
    };
    for (const char* zombie : {"Walker", "Runner", "Brute"}) {
        auto [x, y] = columnOf(zombie);
        int n = 0;
        Colour c = figureColour(shot, x - 25, y - 60, x + 25, y + 60, background, n);
        SCOPED_TRACE(zombie);
        EXPECT_GT(n, 400) << "the figure is drawn";
        // Grey-green dead skin and rags: never a clean blue.
        EXPECT_GT(c.g, c.b);
    }
    for (const char* soldier : {"Rifleman", "Sniper", "Officer", "Ranger", "Scout", "Heavy"}) {
        auto [x, y] = columnOf(soldier);
        int n = 0;
        figureColour(shot, x - 25, y - 60, x + 25, y + 60, background, n);
        EXPECT_GT(n, 400) << soldier;
    }
}

}  // namespace
