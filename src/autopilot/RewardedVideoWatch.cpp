#include "autopilot/RewardedVideoWatch.h"

#include "autopilot/AdCloser.h"

namespace rs {

namespace {

// The press and the toast that answers it take a frame or two; a video shows at once.
constexpr float kNoVideoAfter = 1.0f;

} // namespace

RewardedVideoWatch::RewardedVideoWatch() : closedBefore_(AdCloser::closed()) {}

RewardedVideoWatch::State RewardedVideoWatch::Tick(float dt) {
    if (AdCloser::Blocking()) {
        seen_ = true;
        return State::Watching;
    }
    // The career closes adverts before its own steps run, so the video may have come and gone
    // between two ticks of this watch.
    if (seen_ || AdCloser::closed() != closedBefore_) return State::Watched;
    waited_ += dt;
    return waited_ >= kNoVideoAfter ? State::NoVideo : State::Watching;
}

} // namespace rs
