#pragma once

#include "platform/core/Color.h"

namespace rs {

// Scene-wide look: ambient light, fog and the sky behind everything.
class RenderSettings {
public:
    static Color ambientLight() { return ambientLight_; }
    static void SetAmbientLight(const Color& c) { ambientLight_ = c; }
    static bool fog() { return fog_; }
    static void SetFog(bool on) { fog_ = on; }
    static Color fogColor() { return fogColor_; }
    static void SetFogColor(const Color& c) { fogColor_ = c; }
    // Exponential fog density; negative or non-numbers are refused (logged) and keep the old one.
    static float fogDensity() { return fogDensity_; }
    static bool SetFogDensity(float density);
    static Color skyColor() { return skyColor_; }
    static void SetSkyColor(const Color& c) { skyColor_ = c; }

    // Back to the defaults, as a scene without settings of its own expects.
    static void Reset();

private:
    static inline Color ambientLight_{0.2f, 0.2f, 0.2f, 1.0f};
    static inline bool fog_ = false;
    static inline Color fogColor_{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float fogDensity_ = 0.01f;
    static inline Color skyColor_{0.19f, 0.3f, 0.47f, 1.0f};
};

} // namespace rs
