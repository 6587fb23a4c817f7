// MultisampleTarget.cpp -- the multisampled framebuffer's storage, binding and resolve.
#include "render/MultisampleTarget.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/Log.h"

namespace {
// The sample count the window used to ask for: smooth cube and panel edges at a cost a phone's GPU hardly
// notices.
constexpr GLint kSamples = 4;

// The colour format of the window's framebuffer (bound when called): a resolving blit needs the same on both
// sides.
GLenum WindowColourFormat() {
    GLint red = 0, green = 0, blue = 0, alpha = 0;
    // GL_BACK names an attachment of the default framebuffer only, so that one must be bound for
    // the queries; Bind binds its own again afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &red);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE, &green);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, &blue);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    // Bits of 5, 6, 5 give GL_RGB565; 8, 8, 8 with no alpha gives GL_RGB8, and with 8 bits of
    // alpha GL_RGBA8.
    if (red == 5 && green == 6 && blue == 5) return GL_RGB565;
    return alpha > 0 ? GL_RGBA8 : GL_RGB8;
}
}  // namespace

MultisampleTarget::~MultisampleTarget() {
    Release();
}

// Zeroed names mean nothing is held, so this may run twice or before the first Bind. failed_ is
// left alone: a refusal outlasts the storage.
void MultisampleTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
    width_ = height_ = samples_ = 0;
}

bool MultisampleTarget::Bind(int width, int height) {
    // An empty size falls back for this call only; failed_ stays unset, so a later Bind with a
    // real size tries again.
    if (failed_ || width <= 0 || height <= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    if (framebuffer_ && width == width_ && height == height_) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return true;
    }
    Release();
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // A driver limit of 8 gives 4 samples and a limit of 2 gives 2; a limit of 1 or 0 takes the
    // fallback below.
    const GLint samples = std::min(kSamples, most);
    if (samples < 2) {
        failed_ = true;
        Log::Warning("render: the driver offers no multisampling; frames are drawn without it");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    const GLenum format = WindowColourFormat();
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Depth takes the same sample count as colour, since attachments with differing counts leave
    // the framebuffer incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning(fmt::format("render: the multisampled framebuffer is incomplete (0x{:x}); frames are "
                                 "drawn without multisampling",
                                 status));
        // Release also clears framebuffer_, which makes Resolve do nothing while frames go
        // straight to the window.
        Release();
        failed_ = true;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    // The size is recorded only once the framebuffer is complete, because the early return above
    // trusts it. samples_ is the count asked for; GL may allocate more.
    width_ = width;
    height_ = height;
    samples_ = samples;
    return true;
}

void MultisampleTarget::Resolve() const {
    if (!framebuffer_) return;
    glDisable(GL_SCISSOR_TEST);  // a blit is clipped by the scissor like a draw
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // GLES 3.0 resolves only between identical rectangles, so nothing is scaled here. Depth stays
    // behind: only colour reaches the window.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
