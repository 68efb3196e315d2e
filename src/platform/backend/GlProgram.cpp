/*
 * Turns a pair of vertex and fragment sources into one linked GL program. Build puts the same
 * prefix before both sources, compiles each, links them, and replaces the held program only once
 * the link has succeeded. Uniform looks names up in whichever program is held at that moment.
 * Building, looking up and destroying a built program need the GL context current.
 */
#include "platform/backend/GlProgram.h"

#include <epoxy/gl.h>

#include <vector>

#include "platform/core/Log.h"

namespace rs {

namespace {

// Returns 0 on failure, which GL never uses as a shader name, so Build can test the result
// directly.
unsigned Compile(GLenum stage, const std::string& source, std::string_view name) {
    const unsigned shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the closing zero; a driver with no log reports 0, and the
        // minimum of 1 still leaves an empty string to print.
        std::vector<char> log(std::size_t(std::max(length, 1)));
        glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
        Log::Error("Shader '", name, "' (", stage == GL_VERTEX_SHADER ? "vertex" : "fragment", ") failed: ", log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

// GLSL requires #version ahead of everything else, so sources must not carry their own. ES has no
// default precision for floats in fragment shaders or for shadow samplers, hence the extra lines.
std::string GlProgram::Prefix(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
                : "#version 330 core\n";
}

bool GlProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment, bool gles) {
    const std::string prefix = Prefix(gles);
    const unsigned vs = Compile(GL_VERTEX_SHADER, prefix + std::string(vertex), name);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, prefix + std::string(fragment), name);
    // Both stages are compiled before this test, so one run logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    const unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them here and frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("Shader '", name, "' failed to link: ", log);
        glDeleteProgram(program);
        return false;
    }
    // A failed rebuild returns before this point and leaves the earlier program usable. After a
    // successful one, uniform locations must be asked for again.
    if (id_) glDeleteProgram(id_);
    id_ = program;
    return true;
}

int GlProgram::Uniform(const char* name) const { return id_ ? glGetUniformLocation(id_, name) : -1; }

} // namespace rs
