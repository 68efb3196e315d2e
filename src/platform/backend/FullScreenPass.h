#pragma once

#include <string_view>

#include "platform/backend/GlProgram.h"

namespace rs {

// A pass that shades every pixel of a framebuffer from a picture: one triangle over the whole
// target and no vertex data. The fragment shader reads the picture from `uPicture`.
class FullScreenPass {
public:
    FullScreenPass(std::string_view name, std::string_view fragment, bool gles);
    ~FullScreenPass();
    FullScreenPass(const FullScreenPass&) = delete;
    FullScreenPass& operator=(const FullScreenPass&) = delete;

    bool ok() const { return ok_; }
    // Left in use once built, for the shader's own uniforms; id 0 when it did not build.
    const GlProgram& program() const { return program_; }
    // Shades the `width` x `height` framebuffer `destination` from texture `picture`, and
    // leaves that framebuffer bound.
    void Draw(unsigned picture, int width, int height, unsigned destination);

private:
    bool ok_ = false;
    GlProgram program_;
    unsigned vao_ = 0;
};

} // namespace rs
