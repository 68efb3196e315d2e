/*
 * Advances the game's clocks by the frame length given to BeginFrame, beside a real-time clock
 * that Reset leaves alone.
 */
#include "platform/core/Time.h"

#include <chrono>
#include <cmath>

#include "platform/core/Log.h"

namespace rs {

namespace {
const auto processStart = std::chrono::steady_clock::now();
}

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        Log::Warning("Time scale ", scale, " is not valid; using 0");
        scale = 0;
    }
    timeScale_ = scale;
}

double Time::realtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();
}

void Time::BeginFrame(float unscaledSeconds) {
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0) unscaledSeconds = 0;
    unscaledDeltaTime_ = unscaledSeconds;
    // At scale 0.5 a frame of 0.02 s adds 0.01 s to time_. While suspended it adds nothing, though
    // unscaledTime_ and frameCount_ still advance.
    deltaTime_ = suspended_ ? 0.0f : unscaledSeconds * timeScale_;
    unscaledTime_ += unscaledSeconds;
    time_ += deltaTime_;
    ++frameCount_;
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    time_ = unscaledTime_ = 0;
    frameCount_ = 0;
    timeScale_ = 1;
    suspended_ = false;
}

} // namespace rs
