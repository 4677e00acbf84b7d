/*
 * Compiles a vertex and a fragment shader, links them and owns the resulting GL program. id_ is
 * set only after a successful link, so a failure at any stage leaves 0 and the GL log in error_. A
 * context must be current while a program is built or deleted.
 */
#include "frontend/GlProgram.h"

#include <spdlog/spdlog.h>

#include "frontend/GlslDialect.h"

#include <utility>

namespace frontend {

namespace {

// Returns 0 on failure with the shader already deleted, leaving the caller nothing to release.
GLuint compileStage(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    // Must be a named local: sources points into it until GL has copied the text.
    const std::string text = glslForContext(source);
    const char* sources[] = {text.c_str()};
    glShaderSource(shader, 1, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compileStage(GL_VERTEX_SHADER, vertexSource, error_);
    // Skipped after a vertex failure, so error_ keeps that first log.
    GLuint fs = vs ? compileStage(GL_FRAGMENT_SHADER, fragmentSource, error_) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        spdlog::error("frontend: shader compile failed: {}", error_);
        return;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
        error_ = log;
        glDeleteProgram(program);
        spdlog::error("frontend: shader link failed: {}", error_);
        return;
    }
    id_ = program;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

// Leaves 0 behind, so the moved-from object deletes nothing.
GlProgram::GlProgram(GlProgram&& o) noexcept : id_(std::exchange(o.id_, 0)), error_(std::move(o.error_)) {}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
    if (this != &o) {
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(o.id_, 0);
        error_ = std::move(o.error_);
    }
    return *this;
}

}  // namespace frontend
