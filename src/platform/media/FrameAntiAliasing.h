#pragma once

#include <string_view>

namespace rs {

// How a quality level smooths the world's edges on this driver: multisampled with `samples`
// per pixel, or a smoothing pass over the finished picture, or neither.
struct FrameAntiAliasing {
    int samples = 0;
    bool smoothPass = false;
    bool operator==(const FrameAntiAliasing&) const = default;

    static FrameAntiAliasing For(int qualityLevel, bool softwareRasteriser);
    // Whether a GL_RENDERER string names a CPU rasteriser (llvmpipe, softpipe, swrast ...).
    static bool IsSoftwareRasteriser(std::string_view renderer);
};

} // namespace rs
