#pragma once
// Helpers for the window and renderer tests: a private Xvfb server and an
// offscreen GL context.
#include "frontend/EglOffscreenContext.h"
#include "frontend/Pixels.h"

#include <sys/types.h>

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {
class Scene;
class Terrain;
}  // namespace engine

namespace frontend::testing {

// An Xvfb server on a display number it picks itself; DISPLAY points at it while it lives.
class XvfbServer {
public:
    // Nullptr when Xvfb cannot be started (not installed, or it failed).
    static std::unique_ptr<XvfbServer> start(int width = 1280, int height = 720);
    ~XvfbServer();
    const std::string& display() const { return display_; }

private:
    XvfbServer() = default;
    pid_t pid_ = -1;
    std::string display_;
};

// The process-wide surfaceless EGL context, made current; nullptr where EGL is missing.
EglOffscreenContext* offscreenContext();

// A level square of ground in one colour, cut into tiles as an authored ground is.
engine::Mesh flatGroundMesh(float halfSize, engine::Color colour);
// Adds a level Terrain drawn by such a mesh to a scene being built: the scene then shows a world.
engine::Terrain& addFlatGround(engine::Scene& scene, engine::Color colour);

// Colour statistics of a picture region.
struct RegionStats {
    double r = 0, g = 0, b = 0;
    int distinctColours = 0;  // up to a cap, enough to tell a uniform region from a picture
};
RegionStats regionStats(const Pixels& p, int x0, int y0, int x1, int y1);
// Mean absolute difference of two equally sized pictures, per channel 0..255.
double meanDifference(const Pixels& a, const Pixels& b);
// The part of a picture from (x0, y0) up to (x1, y1), exclusive.
Pixels crop(const Pixels& p, int x0, int y0, int x1, int y1);

}  // namespace frontend::testing
