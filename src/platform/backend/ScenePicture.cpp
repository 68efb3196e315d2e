/*
 * Holds an offscreen colour texture, with a depth buffer if asked for, and the signature of what
 * was last drawn into it. The caller binds it, draws and then calls Keep; while Holds accepts the
 * signature, CopyTo can stand in for drawing again. Rebuilding or releasing the buffers discards
 * the kept state, since the pixels are gone.
 */
#include "platform/backend/ScenePicture.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace rs {

ScenePicture::~ScenePicture() { Release(); }

// Leaves the size and the refusal flag alone, because Bind compares against them to recognise a
// size that was already refused.
void ScenePicture::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    kept_ = false;
}

// Binding an existing picture of the same size does not clear its kept state, so a caller that
// draws something else must call Forget or Keep.
bool ScenePicture::Bind(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!fbo_ || width != width_ || height != height_) {
        if (failed_ && width == width_ && height == height_) return false;
        Release();
        // Set before the attempt so that a refusal is remembered for this size; sizes of 0 have
        // already become 1.
        width_ = width, height_ = height;
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Linear: edge smoothing reads between texels along an edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Smoothing that samples past the border then gets the edge texel instead of one from the
        // opposite side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        // Without depth the name stays 0, which Release skips, and the framebuffer is complete
        // with colour alone.
        if (withDepth_) {
            glGenRenderbuffers(1, &depth_);
            glBindRenderbuffer(GL_RENDERBUFFER, depth_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        }
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            Log::Warning("Renderer: an offscreen picture of ", width, "x", height, " is not available");
            Release();
            failed_ = true;
            return false;
        }
        failed_ = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

// The scissor test is turned off first because it would clip the blit, and it is not turned back
// on. Only colour is copied, pixel for pixel.
void ScenePicture::CopyTo(unsigned destination) const {
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
}

} // namespace rs
