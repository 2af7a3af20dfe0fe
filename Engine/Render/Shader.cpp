/*
 * Builds a GL program from two sources and ties it to the context generation it was made in. Build
 * drops the old program first, so after a failure the shader holds none. Callers look up uniform
 * locations after a successful build, and must call Use before the setters, because those write to
 * whichever program is current.
 */
#include "Engine/Render/Shader.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Render/Graphics.h"

namespace Engine {
namespace {
// Returns 0 on failure, which GL never uses as a shader name, so Build can test for it.
GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        // The log is cut to fit the buffer, terminator included.
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Debug::LogError(std::string("Shader: compile failed: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

Shader::~Shader() { Release(); }

void Shader::Release() {
    // A program from an earlier context is only forgotten, as its number may now name something
    // else.
    if (program_ != 0 && Graphics::HasContext() && generation_ == Graphics::contextGeneration()) {
        glDeleteProgram(program_);
    }
    program_ = 0;
}

bool Shader::Build(const char* vertexSource, const char* fragmentSource) {
    Release();
    if (!Graphics::HasContext()) return false;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so one build reports errors in both; the one that
    // succeeded must be deleted here.
    if (vs == 0 || fs == 0) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion, and GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Debug::LogError(std::string("Shader: link failed: ") + log);
        glDeleteProgram(p);
        return false;
    }
    program_ = p;
    generation_ = Graphics::contextGeneration();
    return true;
}

bool Shader::valid() const {
    return program_ != 0 && Graphics::HasContext() && generation_ == Graphics::contextGeneration();
}
void Shader::Use() const { glUseProgram(program_); }
// Gives -1 for a name the linked program does not use; GL ignores a set to location -1.
int Shader::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
void Shader::SetMatrix(int location, const glm::mat4& m) const {
    // GLM stores matrices column by column as GL expects, hence no transpose.
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}
void Shader::SetInt(int location, int v) const { glUniform1i(location, v); }

} // namespace Engine
