#pragma once

#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/sdk/ads/AppLovinEventReceiver.h"

namespace rs {

// The AppLovin listener: starts the SDK, and takes every AppLovin event, delivered by name as a
// text. A completed rewarded video runs the reward hand-back; the game is muted while an
// AppLovin advert is on screen; failed loads are retried up to a cap.
class Lovin_QV final : public Behaviour, public AppLovinEventReceiver {
public:
    static inline Ref<Lovin_QV> instance;
    static inline std::string sdkKey;   // written by AdsIds_QV, never logged
    static constexpr int maxReloads = 100;

    int MenuSceneName = 1;   // the build index of the menu scene
    int count = 0;           // rewarded reloads after failed loads since the last reset

    void Awake() override;
    void Start() override;
    void onAppLovinEventReceived(const std::string& ev) override;

    void Reflect(FieldVisitor& visitor) override;

private:
    void RewardApproved(std::string_view ev);
};

} // namespace rs
