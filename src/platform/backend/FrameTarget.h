#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rs {

// An offscreen picture of the window's size, for screenshots: the window's own back buffer is
// undefined once swapped, so a capture draws the frame again into this.
class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // (Re)creates the buffers for a new size and binds the target for drawing.
    bool Bind(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    bool valid() const { return fbo_ != 0 && width_ > 0; }
    unsigned framebuffer() const { return fbo_; }

    // RGBA rows, top row first, of the latest picture.
    bool ReadPixels(std::vector<uint8_t>& rgba) const;

private:
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

// Scales a top-row-first RGBA picture: box filter when shrinking, bilinear when growing.
std::vector<uint8_t> ScalePicture(const std::vector<uint8_t>& rgba, int width, int height, int newWidth, int newHeight);

// Writes the latest picture of `target` at `scale` times its size as a new PNG file `name` in the
// data folder (see DataFileWriter for the names it takes); on failure returns false with the
// reason in `error`.
bool WriteScreenshot(const FrameTarget& target, const std::string& name, double scale, std::string& error,
                     int* writtenWidth = nullptr, int* writtenHeight = nullptr);

} // namespace rs
