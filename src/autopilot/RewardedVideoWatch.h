#pragma once

namespace rs {

// A rewarded video watched the way a player watches it, after the button that asked for it was
// pressed: it plays to its end and then its close button is pressed (AdCloser). Nothing on
// screen shortly after the press means no video was available.
class RewardedVideoWatch {
public:
    enum class State { Watching, Watched, NoVideo };

    RewardedVideoWatch();
    State Tick(float dt);

private:
    int closedBefore_ = 0;
    bool seen_ = false;
    float waited_ = 0;
};

} // namespace rs
