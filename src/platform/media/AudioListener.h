#pragma once

namespace rs {

// The ear of the game: the master volume that scales every source, and a global pause (ads,
// the pause menu) that holds every source where it is.
class AudioListener {
public:
    static float volume() { return volume_; }
    // Clamped to 0..1; a non-finite value is refused with a warning.
    static void SetVolume(float volume);
    static bool pause() { return pause_; }
    static void SetPause(bool paused) { pause_ = paused; }
    static void Reset() {
        volume_ = 1.0f;
        pause_ = false;
    }

private:
    static inline float volume_ = 1.0f;
    static inline bool pause_ = false;
};

} // namespace rs
