#pragma once
// Keeps the last picture of a screen that stands still. A menu or an editor panel often draws the
// very same frame again and again; from the second repeat on, the picture is kept offscreen and
// copied instead of drawn, which on a software renderer is most of a frame's cost. A frame that
// differs in anything (camera, objects, interface, pictures, size) is drawn as usual.
#include "frontend/Framebuffer.h"
#include "frontend/SceneFrame.h"
#include "frontend/UiFrame.h"

namespace frontend {

// Whether two frames would draw the same picture.
bool sameScene(const SceneFrame& a, const SceneFrame& b);
bool sameUi(const UiFrame& a, const UiFrame& b);

class FrameCache {
public:
    enum class Use {
        Draw,           // draw into the target as usual
        DrawAndKeep,    // draw into keptTarget(), then present()
        Present,        // only present() the kept picture
    };
    // Compares the frame with the last one offered and says how to draw it.
    Use offer(const SceneFrame& scene, const UiFrame& ui, int width, int height);
    // The offscreen target a DrawAndKeep frame is drawn into; nullptr when GL refused it (then draw).
    Framebuffer* keptTarget();
    // Copies the kept picture into the framebuffer `target`.
    void present(GLuint target) const;

private:
    SceneFrame lastScene_;
    UiFrame lastUi_;
    int width_ = 0, height_ = 0;
    int repeats_ = 0;     // frames in a row equal to the one before
    bool kept_ = false;   // the kept picture is that of the last frame
    Framebuffer picture_;
};

}  // namespace frontend
