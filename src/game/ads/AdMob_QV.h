#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rs {

// The AdMob wrapper. For now it only tells automation what the game asked of the banner.
class AdMob_QV final : public Behaviour {
public:
    static inline Ref<AdMob_QV> instance;

    void RequestBanner();
    void DestroyBanner();

    void Awake() override;
};

} // namespace rs
