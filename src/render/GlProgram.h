// GlProgram.h -- one linked GLES 3 shader program: compiles the two stages, reports a compile or link fault
// in one log line (the driver's message included) and deletes the program with the object. The compile can
// be started and its outcome asked for later: in a browser the driver compiles in another process, and
// asking for the outcome waits for it, so work done in between is not spent waiting.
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
    // The first half of Build: the stages handed to the driver to compile and link, without waiting.
    // `name` names the program in Finish's error line and must outlive it.
    void Start(const char* name, const char* vertexSource, const char* fragmentSource);
    // The second half: waits for the link started by Start and reports it as Build does (false without a
    // Start). Asked again, it answers as it did the first time.
    bool Finish();
    GLuint id() const { return program_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    void DeleteStages();

    GLuint program_ = 0;
    GLuint vertex_ = 0, fragment_ = 0;  // the stages between Start and Finish
    const char* name_ = "";
};
