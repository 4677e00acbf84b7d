#pragma once
// The browser build's stand-in for libepoxy's GL header: WebGL 2 is OpenGL ES 3.0, whose entry
// points emscripten links directly, so the renderer's GL code is the desktop's.
#include <GLES3/gl3.h>

// Desktop entry points the renderer calls that OpenGL ES spells otherwise.
inline void glClearDepth(double depth) { glClearDepthf(static_cast<float>(depth)); }
