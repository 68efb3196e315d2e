#pragma once

#include "platform/backend/GlProgram.h"

namespace rs {

// A post-process pass that smooths the jagged edges of a finished picture, for drivers where
// multisampling costs too much: it reads the picture's brightness around each pixel and blends
// along the edges it finds.
class EdgeSmoothing {
public:
    explicit EdgeSmoothing(bool gles);
    ~EdgeSmoothing();
    EdgeSmoothing(const EdgeSmoothing&) = delete;
    EdgeSmoothing& operator=(const EdgeSmoothing&) = delete;

    bool ok() const { return ok_; }
    // Draws texture `picture` (`width` x `height`) smoothed over the whole of framebuffer
    // `destination`, which is left bound.
    void Draw(unsigned picture, int width, int height, unsigned destination);

private:
    bool ok_ = false;
    GlProgram program_;
    unsigned vao_ = 0;
};

} // namespace rs
