/*
 * Turns the enabling of a panel into at most one interstitial. OnEnable probes the connection,
 * InternetResponce takes the answer, and AdsCall picks the behaviour for the place. At the end of
 * a level AdSequence, AdCallMnager, a network method and FallThrough call each other in a loop,
 * with `count` as the current slot. AdsIds_QV::adsCount is shared by all callers and decides
 * whether the main menu shows an advert yet.
 */
#include "game/ads/Adscaller_QV.h"

#include <exception>

#include "game/ads/AdMob_QV.h"
#include "game/ads/AdsIds_QV.h"
#include "game/ads/CheckInternetPing_QV.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/ads/AppLovin.h"
#include "platform/sdk/ads/EngineAds.h"
#include "platform/store/Prefs.h"

namespace rs {

namespace {

constexpr int chainLength = 4;

AdMob_QV* AdMob() {
    AdMob_QV* admob = AdMob_QV::instance.get();
    if (!admob) Log::Warning("Adscaller_QV: no AdMob_QV in this run; AdMob has no interstitial");
    return admob;
}

// A true result also proves that AdMob_QV::instance is set, which is why callers use it without
// another null check.
bool AdMobReady() {
    AdMob_QV* admob = AdMob();
    return admob && admob->IsInterstitialReady();
}

} // namespace

void Adscaller_QV::OnEnable() { WaitToAdLoad(); }

void Adscaller_QV::WaitToAdLoad() {
    if (!Reachability::reachable()) return;
    CheckInternetPing_QV* probe = CheckInternetPing_QV::_instance.get();
    if (!probe) {
        // Every scene with a caller should hold a probe; without one the caller behaves as if
        // the probe had failed.
        Log::Warning("Adscaller_QV: no connectivity probe in this scene; taken as a failed probe");
        InternetResponce(false, nullptr);
        return;
    }
    // The answer can come frames later, when this caller may be gone, so the callback holds a Ref
    // and tests it instead of capturing `this`. If the probe is busy it drops the request, and
    // this enabling shows nothing.
    Ref<Adscaller_QV> self(this);
    probe->CheckInternetConnection([self](bool resp, std::shared_ptr<Ping> ping) {
        if (Adscaller_QV* caller = self.get()) caller->InternetResponce(resp, std::move(ping));
    });
}

// The failed branch enters the chain at AdMob without reading slot 0. With `count` at 0 and AdMob
// not ready, the next step is slot 1.
void Adscaller_QV::InternetResponce(bool resp, std::shared_ptr<Ping>) {
    if (resp) AdsCall();
    else AdmobInterstitail();
}

void Adscaller_QV::AdsCall() {
    switch (adLocation) {
    case AdLocation::MainMenu:
        // The first main menu of a run only sets the counter to 1 and shows nothing; the next one
        // finds 1 and tries AdMob. A selection screen visited earlier has the same effect, as it
        // raises the counter too.
        if (AdsIds_QV::adsCount > 0) ShowMainMenuAd();
        else AdsIds_QV::adsCount = 1;
        break;
    case AdLocation::Selection:
        ++AdsIds_QV::adsCount;
        ShowSelectionAd();
        break;
    case AdLocation::Pause: ShowPauseAd(); break;
    case AdLocation::GameEnd:
        Prefs::SetInt("AdsShow", 1);
        AdSequence();
        ++AdsIds_QV::adsCount;
        break;
    default: Log::Warning("Adscaller_QV: unknown ad location ", int(adLocation), "; no interstitial");
    }
}

void Adscaller_QV::AdSequence() {
    try {
        // Values 0 to 3 choose a slot; 4 means the slots are used up and matches no case, which
        // ends the walk.
        switch (count) {
        case 0: AdCallMnager(AdsIds_QV::AdPriority0); break;
        case 1: AdCallMnager(AdsIds_QV::AdPriority1); break;
        case 2: AdCallMnager(AdsIds_QV::AdPriority2); break;
        case 3: AdCallMnager(AdsIds_QV::AdPriority3); break;
        default: break;
        }
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

void Adscaller_QV::AdCallMnager(int adnum) {
    try {
        switch (adnum) {
        case 0:
        case 1: AdmobInterstitail(); break;
        case 2: EngineAdsInterstitial(); break;
        case 3: ApplovinInterstial(); break;
        default: break;   // any other code ends the chain here
        }
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

// Raising `count` before the call is what makes the recursion end. With the default slots and
// nothing ready, it goes 0 (AdMob), 1 (AdMob), 2 (engine ad service), 3 (AppLovin), then 4 and
// stops.
void Adscaller_QV::FallThrough() {
    if (count < chainLength) {
        ++count;
        AdSequence();
    }
}

// Like the other two chain methods, it sets `count` back to 0 after a show, so the next walk
// starts at slot 0. An exception is logged and ends the walk, because FallThrough is then not
// reached.
void Adscaller_QV::AdmobInterstitail() {
    try {
        if (AdMobReady()) {
            AdMob_QV::instance->ShowInterstitial();
            count = 0;
            return;
        }
        FallThrough();
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

void Adscaller_QV::EngineAdsInterstitial() {
    try {
        if (EngineAds::IsReady()) {
            EngineAds::Show();
            count = 0;
            return;
        }
        FallThrough();
    } catch (const std::exception& e) {
        Log::Error(e.what());
        if (GameObject* overlay = AdloadP.get()) Destroy(overlay);
    }
}

void Adscaller_QV::ApplovinInterstial() {
    try {
        if (AppLovin::HasPreloadedInterstitial()) {
            AppLovin::ShowInterstitial();
            count = 0;
            return;
        }
        // Starts a load for a later call and moves on at once; this walk does not come back to
        // AppLovin unless a later slot names it.
        AppLovin::PreloadInterstitial();
        FallThrough();
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

void Adscaller_QV::ShowMainMenuAd() {
    try {
        if (AdMobReady()) AdMob_QV::instance->ShowInterstitial();
    } catch (const std::exception& e) {
        Log::Error("Adscaller_QV.ShowMainMenuAd failed: ", e.what());
    }
}

void Adscaller_QV::ShowSelectionAd() {
    try {
        if (AdMobReady()) AdMob_QV::instance->ShowInterstitial();
    } catch (const std::exception& e) {
        Log::Error("Adscaller_QV.ShowSelectionAd failed: ", e.what());
    }
}

// Uses neither the priority slots nor `count`, so a pause does not disturb the end-of-level chain.
// AppLovin's preload is requested before AdMob is tried, so it may be ready at the next pause.
void Adscaller_QV::ShowPauseAd() {
    try {
        if (EngineAds::IsReady()) {
            EngineAds::Show();
        } else if (AppLovin::HasPreloadedInterstitial()) {
            AppLovin::ShowInterstitial();
        } else {
            AppLovin::PreloadInterstitial();
            if (AdMobReady()) AdMob_QV::instance->ShowInterstitial();
        }
    } catch (const std::exception& e) {
        Log::Error("Adscaller_QV.ShowPauseAd failed: ", e.what());
    }
}

void Adscaller_QV::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("adLocation", adLocation);
    visitor.Field("count", count);
    visitor.Field("AdloadP", AdloadP);
}

} // namespace rs
