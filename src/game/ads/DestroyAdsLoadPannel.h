#pragma once

#include "platform/core/Behaviour.h"

namespace rs {

// On an ad-loading overlay: the overlay removes itself 0.3 seconds after it is shown.
class DestroyAdsLoadPannel final : public Behaviour {
public:
    static constexpr float delay = 0.3f;
    void OnEnable() override;
};

} // namespace rs
