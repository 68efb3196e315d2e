#pragma once

#include <optional>

#include "autopilot/RewardedVideoWatch.h"

namespace rs {

// The win panel's triple-coins offer, taken like a player: once the panel has counted its
// figures up, press the offer, watch the video to its end and close it, and see the coins come.
class TripleCoinsOffer {
public:
    // One frame; true once the offer is dealt with (taken, not offered, or no video came).
    bool Tick(float dt);

    static constexpr const char* button = "Canvas/MissionCompletePanel/Card/DoubleRewardButton";

private:
    enum class Step { Wait, Watch, Settle, Done };

    Step step_ = Step::Wait;
    float waited_ = 0;
    int balanceBefore_ = 0;
    std::optional<RewardedVideoWatch> watch_;
};

} // namespace rs
