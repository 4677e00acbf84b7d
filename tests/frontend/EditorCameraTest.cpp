/*
 * Covers the free camera of the editor and the table from SDL key codes to engine keys. The camera
 * is idle until startFrom copies a scene's view; after that look and fly change its own view,
 * which is read back through view().
 */
#include "frontend/EditorCamera.h"
#include "frontend/SdlKeys.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

TEST(EditorCameraTest, TakesOverTheSceneViewThenLooksAndFlies) {
    CameraView scene;
    scene.position = {1, 2, 3};
    scene.forward = normalize(V3{0, -0.5f, -1});
    EditorCamera cam;
    EXPECT_FALSE(cam.active());
    cam.startFrom(scene);
    EXPECT_TRUE(cam.active());
    CameraView v = cam.view(scene);
    EXPECT_NEAR(v.forward.x, scene.forward.x, 1e-5f);
    EXPECT_NEAR(v.forward.y, scene.forward.y, 1e-5f);
    EXPECT_NEAR(v.forward.z, scene.forward.z, 1e-5f);
    cam.fly(0, 0, 2);
    V3 moved = cam.view(scene).position;
    // Distance and direction are checked apart: a move of 2 whose projection on the view direction
    // exceeds 1.99 has almost no sideways part.
    EXPECT_NEAR(length(moved - scene.position), 2.0f, 1e-4f);
    EXPECT_GT(dot(moved - scene.position, scene.forward), 1.99f) << "forward flight follows the view";
    cam.look(200, 0);
    // The scene faces negative z, so its right is positive x.
    EXPECT_GT(cam.view(scene).forward.x, 0.5f) << "dragging right turns right";
    // Far more upward drag than needed, to run into the limit on the pitch.
    for (int i = 0; i < 100; ++i) cam.look(0, -1000);
    EXPECT_LT(cam.view(scene).forward.y, 1.0f) << "looking up stops short of straight up";
    EXPECT_GT(cam.view(scene).forward.y, 0.99f);
}

TEST(SdlKeysTest, MapsTheKeysTheGameUses) {
    struct Case {
        SDL_Keycode sdl;
        // Both enter keys map to Return, and a key the table does not know gives Unknown.
        engine::Key key;
    } cases[] = {{SDLK_j, engine::Key::J},         {SDLK_k, engine::Key::K},          {SDLK_a, engine::Key::A},
                 {SDLK_z, engine::Key::Z},         {SDLK_0, engine::Key::Num0},       {SDLK_9, engine::Key::Num9},
                 {SDLK_ESCAPE, engine::Key::Escape}, {SDLK_RETURN, engine::Key::Return}, {SDLK_KP_ENTER, engine::Key::Return},
                 {SDLK_F1, engine::Key::F1},       {SDLK_F12, engine::Key::F12},      {SDLK_LEFT, engine::Key::Left},
                 {SDLK_SPACE, engine::Key::Space}, {SDLK_CAPSLOCK, engine::Key::Unknown}};
    for (const Case& c : cases) EXPECT_EQ(engineKeyFor(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

}  // namespace
}  // namespace frontend
