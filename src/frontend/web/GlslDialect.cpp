/*
 * Turns desktop shader source into GLSL ES 3.00 by swapping its version line for a preamble; other
 * sources pass through unchanged.
 */
#include "frontend/GlslDialect.h"

#include <string_view>

namespace frontend {

namespace {
constexpr std::string_view kDesktopVersion = "#version 330 core";
// GLSL ES gives fragment floats and some sampler types no default precision, so shaders written
// for desktop would not compile without these lines.
constexpr std::string_view kWebPreamble = "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                          "precision highp sampler2D;\nprecision highp sampler2DArray;\n"
                                          "precision highp sampler2DShadow;\n";
}  // namespace

std::string glslForContext(const char* source) {
    std::string text(source);
    if (text.compare(0, kDesktopVersion.size(), kDesktopVersion) != 0) return text;
    const std::size_t lineEnd = text.find('\n');
    return std::string(kWebPreamble) + (lineEnd == std::string::npos ? std::string() : text.substr(lineEnd + 1));
}

const char* imguiGlslVersion() { return "#version 300 es"; }

}  // namespace frontend
