#pragma once
// A linked GL shader program; compile errors are logged and leave it invalid.
#include <epoxy/gl.h>

#include <string>

namespace frontend {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& o) noexcept;
    GlProgram& operator=(GlProgram&& o) noexcept;

    bool valid() const { return id_ != 0; }
    GLuint id() const { return id_; }
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    // The log of the last failed compile or link, empty when it built.
    const std::string& errorLog() const { return error_; }

private:
    GLuint id_ = 0;
    std::string error_;
};

}  // namespace frontend
