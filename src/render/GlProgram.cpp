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

GLuint Compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The log of a stage that did not compile, for a program that did not link; empty when it compiled.
std::string CompileFailure(const char* name, GLuint shader, GLenum stage) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return {};
    return fmt::format("the {} {} shader does not compile: {}", name,
                       stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false));
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
    DeleteStages();  // of a Start never finished
}

void GlProgram::DeleteStages() {
    for (GLuint* stage : {&vertex_, &fragment_}) {
        if (*stage) glDeleteShader(*stage);
        *stage = 0;
    }
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    Start(name, vertexSource, fragmentSource);
    return Finish();
}

void GlProgram::Start(const char* name, const char* vertexSource, const char* fragmentSource) {
    if (program_) glDeleteProgram(program_);
    DeleteStages();  // of a Start never finished
    name_ = name;
    vertex_ = Compile(GL_VERTEX_SHADER, vertexSource);
    fragment_ = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    program_ = glCreateProgram();
    glAttachShader(program_, vertex_);
    glAttachShader(program_, fragment_);
    glLinkProgram(program_);
    // Sent on now: a browser keeps GL commands in its buffer until the next flush or query.
    glFlush();
}

// Only the link's status is asked for: in a browser every status query waits for the GPU process, and
// a link fails whenever a stage did not compile, so the stages are asked only to say which one failed.
bool GlProgram::Finish() {
    if (!program_) return false;
    if (!vertex_) return true;  // finished already
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string why = CompileFailure(name_, vertex_, GL_VERTEX_SHADER);
        if (why.empty()) why = CompileFailure(name_, fragment_, GL_FRAGMENT_SHADER);
        if (why.empty())
            why = fmt::format("the {} program does not link: {}", name_, InfoLog(program_, true));
        Log::Error("render: " + why);
        glDeleteProgram(program_);
        program_ = 0;
    }
    DeleteStages();
    return program_ != 0;
}
