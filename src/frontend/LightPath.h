#pragma once

namespace frontend {

// What the light costs: a cheaper path (a slow machine, the browser) may leave the sun's shadows or
// the surface pictures out. Both on by default.
struct LightPath {
    bool shadows = true;
    bool surfacePictures = true;
};

}  // namespace frontend
