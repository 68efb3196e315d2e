#pragma once

// The advertising layer on the simulated networks: the ids handed out, the AdMob wrapper
// started, AppLovin initialised, a connectivity probe whose pings the test answers, the network
// reachable and every load answering after 0.5 s.

#include <vector>

#include "game/GameTestSupport.h"
#include "game/ads/AdMob_QV.h"
#include "game/ads/AdsIds_QV.h"
#include "game/ads/Adscaller_QV.h"
#include "game/ads/CheckInternetPing_QV.h"
#include "platform/app/AppConfig.h"
#include "platform/net/Ping.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/AdSimTestSupport.h"
#include "platform/sdk/RemoteSettings.h"
#include "platform/sdk/ads/AppLovin.h"

namespace rs::test {

class AdsTest : public GameTest {
protected:
    AdsTest() {
        Reachability::Force(true);
        AppConfig::Reset();
        RemoteSettings::Reset();
        AdsIds_QV::ResetRun();
        AdMob_QV::Reset();
        CheckInternetPing_QV::_instance = nullptr;
        AdNetworks::Instance().Configure({{"defaults", {{"latency", 0.5}}}});
        Ping::SetStandIn([this](Ping& p) { pings.push_back(&p); });
    }
    ~AdsTest() override {
        Ping::SetStandIn(nullptr);
        AdMob_QV::Reset();
        AdsIds_QV::ResetRun();
        Reachability::Force(std::nullopt);
    }

    // The start-up scene's part: configuration, then the wrappers.
    void StartAds() {
        Make<AdsIds_QV>("AdsIds", [](AdsIds_QV& ids) {
            ids.adAppId = ids.adMobBanner = ids.adMobInterstitial = ids.adMobRewarded = ids.adMobNative = "unit";
            ids.applovinSdkKey = "key";
            ids.engineAdsId = "game";
        });
        Make<AdMob_QV>("AdMob");
        AppLovin::SetSdkKey("key");
        AppLovin::InitializeSdk();
        Make<CheckInternetPing_QV>("Probe");
        Frames(1);
    }
    static void Fill(bool fill) { AdNetworks::Instance().SetFillEverywhere(fill); }
    static void Fill(AdNetwork network, bool fill) { AdNetworks::Instance().settings(network, AdFormat::Interstitial).fill = fill; }

    // A hidden panel carrying a caller for `location`.
    Adscaller_QV* Caller(AdLocation location) {
        GameObject* panel = GameObject::Create("Panel");
        panel->SetActive(false);
        auto* caller = panel->AddComponent<Adscaller_QV>();
        caller->adLocation = location;
        return caller;
    }
    // Shows the caller's panel and answers its probe after `replyMs`.
    void Open(Adscaller_QV* caller, int replyMs = 40) {
        const std::size_t before = pings.size();
        caller->gameObject()->SetActive(true);
        if (pings.size() > before) pings.back()->Finish(replyMs);
        Frames(2);
    }
    void Close(Adscaller_QV* caller) { caller->gameObject()->SetActive(false); }

    // The loads the chain asked for, in order ("admob interstitial", ...).
    static std::vector<std::string> Loads(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& l : lines) {
            if (l.size() > 5 && l.compare(l.size() - 5, 5, " load") == 0) out.push_back(l.substr(0, l.size() - 5));
        }
        return out;
    }

    std::vector<Ping*> pings;
};

} // namespace rs::test
