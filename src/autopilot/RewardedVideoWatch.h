#pragma once

#include <string>

namespace rs {

// A rewarded video watched the way a player watches it, after the button that asked for it was
// pressed: it plays to its end and then the close button is pressed. Nothing on screen shortly
// after the press means no video was available.
class RewardedVideoWatch {
public:
    enum class State { Watching, Watched, NoVideo };

    State Tick(float dt);

    static constexpr const char* closeButton = "AdOverlay/FullScreen/TopBar/CloseButton";

private:
    bool seen_ = false;
    float waited_ = 0;
    int cooldown_ = 0;
};

} // namespace rs
