#pragma once

#include "platform/backend/FullScreenPass.h"

namespace rs {

// A post-process pass that smooths the jagged edges of a finished picture, for drivers where
// multisampling costs too much: it reads the picture's brightness around each pixel and blends
// along the edges it finds.
class EdgeSmoothing {
public:
    explicit EdgeSmoothing(bool gles);

    bool ok() const { return pass_.ok(); }
    // Draws texture `picture` (`width` x `height`) smoothed over the whole of framebuffer
    // `destination`, which is left bound.
    void Draw(unsigned picture, int width, int height, unsigned destination) { pass_.Draw(picture, width, height, destination); }

private:
    FullScreenPass pass_;
};

} // namespace rs
