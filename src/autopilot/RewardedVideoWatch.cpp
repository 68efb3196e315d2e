#include "autopilot/RewardedVideoWatch.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sdk/ads/AdNetworks.h"
#include "platform/ui/ClickAsPlayer.h"

namespace rs {

namespace {

// The press and the toast that answers it take a frame or two; a video shows at once.
constexpr float kNoVideoAfter = 1.0f;
constexpr int kClickFrames = 6;

} // namespace

RewardedVideoWatch::State RewardedVideoWatch::Tick(float dt) {
    AdNetworks& networks = AdNetworks::Instance();
    if (!networks.coversScreen()) {
        if (seen_) return State::Watched;
        waited_ += dt;
        return waited_ >= kNoVideoAfter ? State::NoVideo : State::Watching;
    }
    seen_ = true;
    if (!networks.videoEnded()) return State::Watching;
    if (cooldown_ > 0) {
        --cooldown_;
        return State::Watching;
    }
    cooldown_ = kClickFrames;
    GameObject* close = GameObject::Find(closeButton);
    if (!close) {
        // Headless without the overlay built: close it as the player's button would.
        networks.Close();
        return State::Watching;
    }
    if (const std::string refused = ClickAsPlayer(*close); !refused.empty()) {
        Log::Info("Autopilot: the video's close button not pressed yet: ", refused);
    }
    return State::Watching;
}

} // namespace rs
