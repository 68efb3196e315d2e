#include "autopilot/AdCloser.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/sdk/ads/AdNetworks.h"
#include "platform/ui/ClickAsPlayer.h"

namespace rs {

bool AdCloser::Blocking() {
    if (!AdNetworks::Instance().coversScreen()) return false;
    const double now = Time::unscaledTimeAsDouble();
    // A new run's clock starts again from 0.
    if (nextClick_ > now + clickGap) nextClick_ = 0;
    if (now < nextClick_) return true;
    GameObject* close = GameObject::Find("AdOverlay/FullScreen/TopBar/CloseButton");
    if (!close) return true;   // a video still playing: no close button yet
    nextClick_ = now + clickGap;
    if (const std::string refused = ClickAsPlayer(*close); !refused.empty()) {
        Log::Info("Autopilot: the advert's close button refused: ", refused);
    } else {
        ++closed_;
    }
    return true;
}

} // namespace rs
