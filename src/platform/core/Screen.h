#pragma once

#include <cmath>

namespace rs {

// Facts about the screen the game draws to. Headless runs report the 1280x720 reference size;
// a window backend sets the real size as the window changes.
class Screen {
public:
    // Sleep timeouts: negative values are the two special modes, otherwise seconds.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    // A screen region in pixels, origin bottom-left like the rest of our screen coordinates.
    struct Rect {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
        friend bool operator==(const Rect&, const Rect&) = default;
    };

    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    static void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }
    static void SetDpi(float dpi) { dpi_ = (dpi > 0 && std::isfinite(dpi)) ? dpi : 96.0f; }
    // Physical pixels per layout pixel; 96 dpi is scale 1.
    static float pixelScale() { return dpi_ / 96.0f; }

    // The part of the screen not covered by notches or rounded corners. The whole screen unless
    // a backend reports otherwise; always kept inside the current screen.
    static Rect safeArea() {
        if (!hasSafeArea_) return {0, 0, float(width_), float(height_)};
        Rect r{safeX_, safeY_, safeWidth_, safeHeight_};
        r.x = Clamp(r.x, 0, float(width_));
        r.y = Clamp(r.y, 0, float(height_));
        r.width = Clamp(r.width, 0, float(width_) - r.x);
        r.height = Clamp(r.height, 0, float(height_) - r.y);
        return r;
    }
    // Non-finite or negative sizes are nonsense from a backend; they fall back to the full screen.
    static void SetSafeArea(const Rect& area) {
        const bool valid = std::isfinite(area.x) && std::isfinite(area.y) && std::isfinite(area.width) &&
                           std::isfinite(area.height) && area.width >= 0 && area.height >= 0;
        hasSafeArea_ = valid;
        if (valid) {
            safeX_ = area.x;
            safeY_ = area.y;
            safeWidth_ = area.width;
            safeHeight_ = area.height;
        }
    }
    static void ResetSafeArea() { hasSafeArea_ = false; }

    static int sleepTimeout() { return sleepTimeout_; }
    // Other negative values mean nothing; they read as the system setting.
    static void SetSleepTimeout(int seconds) { sleepTimeout_ = seconds >= NeverSleep ? seconds : SystemSetting; }

private:
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline float dpi_ = 96.0f;
    static inline bool hasSafeArea_ = false;
    static inline float safeX_ = 0, safeY_ = 0, safeWidth_ = 0, safeHeight_ = 0;
    static inline int sleepTimeout_ = SystemSetting;
};

} // namespace rs
