// GlProgram.cpp -- shader compile and link with the driver's log on failure.
#include "render/GlProgram.h"

#include <fmt/format.h>

#include <string>

#include "platform/engine/Log.h"

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
                  : glGetShaderInfoLog(object, length, nullptr, text.data());
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
    return text;
}

GLuint Compile(const char* name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    Log::Error(fmt::format("render: the {} {} shader does not compile: {}", name,
                           stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false)));
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    Log::Error(fmt::format("render: the {} program does not link: {}", name, InfoLog(program_, true)));
    glDeleteProgram(program_);
    program_ = 0;
    return false;
}
