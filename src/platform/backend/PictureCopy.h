#pragma once

#include "platform/backend/FullScreenPass.h"

namespace rs {

// Copies a finished picture over a whole framebuffer by drawing it. A blit does the same, but
// on a software rasteriser it waits on the calling thread for the picture's passes to finish,
// while a draw is queued behind them and shaded on the driver's threads: about a quarter more
// frames while driving without edge smoothing.
class PictureCopy {
public:
    explicit PictureCopy(bool gles);

    bool ok() const { return pass_.ok(); }
    // Draws texture `picture` over the `width` x `height` framebuffer `destination`, which is
    // left bound.
    void Draw(unsigned picture, int width, int height, unsigned destination) { pass_.Draw(picture, width, height, destination); }

private:
    FullScreenPass pass_;
};

} // namespace rs
