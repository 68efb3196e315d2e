#pragma once

#include <memory>

#include "game/ads/AdLocation.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rs {

class GameObject;
class Ping;

// An interstitial caller on a panel: showing the panel enables it, and it then probes the
// connection and shows an interstitial by its place. Main menu and selection screens use AdMob
// only; the pause panel has its fixed order (engine ad service, AppLovin, AdMob); the end of a
// level walks the four priority slots of AdsIds_QV, falling through to the next slot while
// `count` is under 4. Nothing waits for a load: what is not ready now is skipped. With no
// network route nothing happens at all; a failed probe walks the chain from an AdMob attempt.
class Adscaller_QV final : public Behaviour {
public:
    AdLocation adLocation = AdLocation::MainMenu;
    int count = 0;
    Ref<GameObject> AdloadP;   // the place's ad-loading overlay, if any

    void OnEnable() override;

    void WaitToAdLoad();
    void InternetResponce(bool resp, std::shared_ptr<Ping> ping);
    void AdsCall();
    void AdSequence();
    void AdCallMnager(int adnum);
    void AdmobInterstitail();
    void EngineAdsInterstitial();
    void ApplovinInterstial();
    void ShowMainMenuAd();
    void ShowSelectionAd();
    void ShowPauseAd();

    void Reflect(FieldVisitor& visitor) override;

private:
    // The next slot, while the chain has slots left.
    void FallThrough();
};

} // namespace rs
