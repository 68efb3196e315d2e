#pragma once

namespace rs {

// How the autopilot gets past a full-screen advert: as a player does, by clicking its close
// button once it shows (a video is watched to its end first, so its reward is earned).
class AdCloser {
public:
    static constexpr float clickGap = 0.3f;   // seconds between two presses of the button

    // True while an advert covers the screen; the caller's own steps wait until it is gone.
    static bool Blocking();
    static int closed() { return closed_; }

private:
    static inline double nextClick_ = 0;
    static inline int closed_ = 0;
};

} // namespace rs
