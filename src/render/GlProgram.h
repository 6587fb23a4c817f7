// GlProgram.h -- one linked GLES 3 shader program: compiles the two stages, reports a compile or link fault
// in one log line (the driver's message included) and deletes the program with the object.
#pragma once

#include <GLES3/gl3.h>

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Builds the program; false (with one error line) when a stage does not compile or the link fails.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    GLuint id() const { return program_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};
