/*
 * Passes shader sources through unchanged, as desktop GLSL 3.30 core.
 */
#include "frontend/GlslDialect.h"

namespace frontend {

std::string glslForContext(const char* source) { return source; }

const char* imguiGlslVersion() { return "#version 330 core"; }

}  // namespace frontend
