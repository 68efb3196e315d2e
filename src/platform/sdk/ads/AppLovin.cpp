/*
 * Keeps one interstitial and one rewarded advert and turns their events into texts for a listener
 * object. A load creates a SimulatedAd, attaches handlers that call Deliver, and starts it;
 * Deliver then finds the listener by name and passes the text on. The key, the listener's name and
 * both adverts live in one shared state, so the key and InitializeSdk must come before the first
 * load.
 */
#include "platform/sdk/ads/AppLovin.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Recorder.h"
#include "platform/sdk/ads/AdNetworks.h"
#include "platform/sdk/ads/AppLovinEventReceiver.h"
#include "platform/sdk/ads/SimulatedAd.h"

namespace rs {

namespace {

struct Sdk {
    std::string key;   // never recorded or logged
    bool initialized = false;
    std::string listener;
    std::shared_ptr<SimulatedAd> interstitial;
    std::shared_ptr<SimulatedAd> rewarded;
    // Limits the warning to one for each run of lost events; a delivered event or a new listener
    // name clears it.
    bool warnedNoListener = false;
};

Sdk& State() {
    static Sdk sdk;
    return sdk;
}

void Record(AdFormat format, nlohmann::json entry) {
    entry["network"] = "applovin";
    entry["format"] = std::string(AdFormatName(format));
    Recorder::Record("ads", std::move(entry));
}

// Calls the listener object by name, as the SDK does.
void Deliver(AdFormat format, const std::string& text) {
    Sdk& sdk = State();
    // The object is looked up anew for each event, so it may be created or replaced after its name
    // was set.
    GameObject* object = sdk.listener.empty() ? nullptr : GameObject::Find(sdk.listener);
    AppLovinEventReceiver* receiver = nullptr;
    if (object) {
        for (const auto& c : object->components()) {
            // The first component that implements the interface takes the event. When none does,
            // the last cast leaves receiver null.
            if ((receiver = dynamic_cast<AppLovinEventReceiver*>(c.get()))) break;
        }
    }
    // Recorded before the listener is called, so the entry comes ahead of anything the listener
    // records in response.
    Record(format, {{"event", "message"}, {"text", text}, {"to", receiver ? nlohmann::json(sdk.listener) : nlohmann::json(nullptr)}});
    if (!receiver) {
        if (!sdk.warnedNoListener) Log::Warning("AppLovin: no listener object '", sdk.listener, "' takes events; ", text, " is lost");
        sdk.warnedNoListener = true;
        return;
    }
    sdk.warnedNoListener = false;
    // A standard exception from the listener ends here and does not reach the advert that raised
    // the event.
    try {
        receiver->onAppLovinEventReceived(text);
    } catch (const std::exception& e) {
        Log::Error("AppLovin: the listener failed on ", text, ": ", e.what());
    }
}

bool Busy(const std::shared_ptr<SimulatedAd>& ad) {
    // An advert that was released, or is in another state such as Failed, does not count and may
    // be replaced by a new load.
    return ad && !ad->released() && (ad->state() == SimulatedAd::State::Loading || ad->state() == SimulatedAd::State::Loaded);
}

std::shared_ptr<SimulatedAd> Start(AdFormat format) {
    Sdk& sdk = State();
    // The key is read once, when the advert is created. One started before InitializeSdk gets an
    // empty key, and initialising later does not change it.
    auto ad = SimulatedAd::Create(AdNetwork::AppLovin, format, sdk.initialized ? sdk.key : std::string());
    const bool inter = format == AdFormat::Interstitial;
    // The handlers are attached before Load below, so no event of that load can be missed.
    ad->loaded.Add([inter] { Deliver(inter ? AdFormat::Interstitial : AdFormat::Rewarded, inter ? "LOADEDINTER" : "LOADEDREWARDED"); });
    ad->failed.Add([inter](const std::string&) {
        Deliver(inter ? AdFormat::Interstitial : AdFormat::Rewarded, inter ? "LOADINTERFAILED" : "LOADFAILED");
    });
    if (inter) {
        ad->opening.Add([] { Deliver(AdFormat::Interstitial, "DISPLAYEDINTER"); });
        ad->closed.Add([](bool) { Deliver(AdFormat::Interstitial, "HIDDENINTER"); });
    } else {
        ad->opening.Add([] {
            Deliver(AdFormat::Rewarded, "DISPLAYEDREWARDED");
            Deliver(AdFormat::Rewarded, "VIDEOBEGAN");
        });
        ad->earned.Add([] {
            const AdNetworks& hub = AdNetworks::Instance();
            // Amount and currency are read when the reward is earned, not when the advert loads.
            // An amount of 10 and the currency "coins" give "REWARDAPPROVEDINFO|10|coins".
            Deliver(AdFormat::Rewarded, "REWARDAPPROVEDINFO|" + std::to_string(hub.rewardAmount()) + "|" + hub.rewardCurrency());
        });
        ad->closed.Add([](bool) {
            Deliver(AdFormat::Rewarded, "VIDEOSTOPPED");
            Deliver(AdFormat::Rewarded, "HIDDENREWARDED");
        });
    }
    ad->Load();
    return ad;
}

} // namespace

void AppLovin::SetSdkKey(const std::string& key) {
    State().key = key;
    Record(AdFormat::Interstitial, {{"call", "setSdkKey"}, {"key", key.empty() ? "missing" : "set"}});
}

void AppLovin::InitializeSdk() {
    Sdk& sdk = State();
    Record(AdFormat::Interstitial, {{"call", "initialize"}});
    if (sdk.key.empty()) Log::Warning("AppLovin: no SDK key is configured; its adverts will not load");
    // Set even without a key: one configured later is picked up by the next load.
    sdk.initialized = true;
}

void AppLovin::SetUnityAdListener(const std::string& objectName) {
    State().listener = objectName;
    State().warnedNoListener = false;
    Record(AdFormat::Interstitial, {{"call", "setListener"}, {"to", objectName}});
}

void AppLovin::PreloadInterstitial() {
    Sdk& sdk = State();
    if (Busy(sdk.interstitial)) {
        Record(AdFormat::Interstitial, {{"call", "load"}, {"ignored", "one is already loading or loaded"}});
        return;
    }
    sdk.interstitial = Start(AdFormat::Interstitial);
}

bool AppLovin::HasPreloadedInterstitial() {
    const auto& ad = State().interstitial;
    return ad && ad->isLoaded();
}

void AppLovin::ShowInterstitial() {
    // The local copy keeps the advert alive during Show. The advert stays stored afterwards, so
    // the refusal below is reached only when none was started since the beginning or the last
    // Reset.
    if (auto ad = State().interstitial) ad->Show();
    else Record(AdFormat::Interstitial, {{"call", "show"}, {"refused", "not loaded"}});
}

void AppLovin::LoadRewardedInterstitial() {
    Sdk& sdk = State();
    if (Busy(sdk.rewarded)) {
        Record(AdFormat::Rewarded, {{"call", "load"}, {"ignored", "one is already loading or loaded"}});
        return;
    }
    sdk.rewarded = Start(AdFormat::Rewarded);
}

bool AppLovin::IsIncentInterstitialReady() {
    const auto& ad = State().rewarded;
    return ad && ad->isLoaded();
}

void AppLovin::ShowRewardedInterstitial() {
    if (auto ad = State().rewarded) ad->Show();
    else Record(AdFormat::Rewarded, {{"call", "show"}, {"refused", "not loaded"}});
}

// Clears the key and the listener along with the adverts, so the whole setup has to be done again.
void AppLovin::Reset() { State() = Sdk{}; }

} // namespace rs
