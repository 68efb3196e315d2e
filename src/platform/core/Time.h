#pragma once

#include <cstdint>

namespace rs {

// The engine clock. Scaled time stops while timeScale is 0 (the pause menu) or while the game is
// suspended (a full-screen advert covers it, as a phone pauses the app); unscaled time and the
// frame count keep going.
class Time {
public:
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float time() { return float(time_); }
    static double timeAsDouble() { return time_; }
    static float unscaledTime() { return float(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static uint64_t frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    // Negative or non-finite scales make no sense for a game clock; they read as 0.
    static void SetTimeScale(float scale);
    static constexpr float fixedDeltaTime() { return 0.02f; }
    // Set by whatever covers the game, before the frame begins; timeScale is left alone.
    static void SetSuspended(bool suspended) { suspended_ = suspended; }
    static bool suspended() { return suspended_; }
    // Wall-clock seconds since the process started.
    static double realtimeSinceStartup();

    // Frame loop only: starts a new frame that took `unscaledSeconds` of real (or fixed) time.
    static void BeginFrame(float unscaledSeconds);
    static void Reset();

private:
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline uint64_t frameCount_ = 0;
    static inline float timeScale_ = 1;
    static inline bool suspended_ = false;
};

} // namespace rs
