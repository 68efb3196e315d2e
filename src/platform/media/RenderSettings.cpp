/*
 * Checks fog density before storing it and puts the shared static look settings back to their
 * defaults.
 */
#include "platform/media/RenderSettings.h"

#include <cmath>

#include "platform/core/Log.h"

namespace rs {

bool RenderSettings::SetFogDensity(float density) {
    if (!std::isfinite(density) || density < 0.0f) {
        Log::Error("RenderSettings: fog density ", density, " refused; it must be 0 or more");
        return false;
    }
    fogDensity_ = density;
    return true;
}

void RenderSettings::Reset() {
    // These values repeat the member initialisers in the header, so change both together.
    ambientLight_ = {0.2f, 0.2f, 0.2f, 1.0f};
    fog_ = false;
    fogColor_ = {0.5f, 0.5f, 0.5f, 1.0f};
    fogDensity_ = 0.01f;
    skyColor_ = {0.19f, 0.3f, 0.47f, 1.0f};
}

} // namespace rs
