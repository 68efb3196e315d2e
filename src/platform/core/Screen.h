#pragma once

namespace rs {

// Facts about the screen the game draws to. Headless runs report the 1280x720 reference size;
// a window backend sets the real size as the window changes.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    static void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }
    static void SetDpi(float dpi) { dpi_ = dpi > 0 ? dpi : 96.0f; }

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline float dpi_ = 96.0f;
};

} // namespace rs
