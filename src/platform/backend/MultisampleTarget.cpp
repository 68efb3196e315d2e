/*
 * Keeps a framebuffer with multisampled colour and depth renderbuffers. Bind makes it the drawing
 * target, rebuilding it when the size or sample count differs from the last call, and Resolve then
 * blits its colour into an ordinary framebuffer. A refused combination is remembered along with
 * its size and count, so Bind can turn it down cheaply until one of them changes.
 */
#include "platform/backend/MultisampleTarget.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace rs {

MultisampleTarget::~MultisampleTarget() { Release(); }

// Clears the size and count as well, so Bind has to store them again after calling this.
void MultisampleTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = samples_ = 0;
}

bool MultisampleTarget::Bind(int width, int height, int samples) {
    if (samples < 2) return false;
    // Asked of the driver once, on the first call that wants at least 2 samples, as it needs a
    // current context.
    if (maxSamples_ < 0) {
        GLint max = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &max);
        maxSamples_ = max;
    }
    // Clamped before the comparison below: asking for 8 where the limit is 4 stores 4, so the next
    // request for 8 matches and rebuilds nothing.
    samples = std::min(samples, maxSamples_);
    if (samples < 2) return false;
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width != width_ || height != height_ || samples != samples_ || !fbo_) {
        // After a refusal there is no framebuffer, so each call gets into this branch; this test
        // stops the same attempt from being repeated and logged every time.
        if (failed_ && width == width_ && height == height_ && samples == samples_) return false;
        Release();
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            Log::Warning("Renderer: ", samples, "x multisampling at ", width, "x", height,
                         " is not available; drawing without it");
            Release();
            // Stored after Release, which zeroes them; otherwise the test for a repeated refusal
            // could not match.
            width_ = width, height_ = height, samples_ = samples;
            failed_ = true;
            return false;
        }
        failed_ = false;
        width_ = width, height_ = height, samples_ = samples;
        Log::Info("Renderer: ", samples, "x multisampling at ", width, "x", height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

void MultisampleTarget::Resolve(unsigned destination) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    // The scissor test also clips blits, so a leftover rectangle would cut the copy short. It
    // stays off afterwards.
    glDisable(GL_SCISSOR_TEST);
    // GL requires equal source and destination sizes when resolving samples. Only colour is
    // copied; depth stays behind.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
}

} // namespace rs
