// MultisampleTarget.h -- a multisampled framebuffer of our own (colour and depth renderbuffers) that a frame
// is drawn into and then resolved into the window's plain one. The desktop window is opened without
// multisampling so that its first picture is on screen before a software driver has built its multisampled
// surfaces and shader variants; the frames after it are smoothed through this target.
#pragma once

#include <GLES3/gl3.h>

class MultisampleTarget {
public:
    MultisampleTarget() = default;
    ~MultisampleTarget();
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;

    // Binds the target for drawing at `width` x `height`, (re)making its storage when the size changed;
    // false (with one log line, and the window's framebuffer bound) when the driver cannot make it.
    bool Bind(int width, int height);
    // Averages the samples into the window's framebuffer and leaves that bound for reading and drawing.
    void Resolve() const;
    // The samples a pixel holds (0 before the first Bind).
    int samples() const { return samples_; }

private:
    void Release();

    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    bool failed_ = false;  // the driver refused once: the window's framebuffer is drawn into from then on
};
