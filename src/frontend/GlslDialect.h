#pragma once
// The shaders are written once, in GLSL 3.30 core; where the context speaks another dialect
// (WebGL 2's GLSL ES 3.00) the sources are given its version line and precisions.
#include <string>

namespace frontend {

// `source` as the current context compiles it.
std::string glslForContext(const char* source);
// The version line Dear ImGui's OpenGL back end starts its own shaders with.
const char* imguiGlslVersion();

}  // namespace frontend
