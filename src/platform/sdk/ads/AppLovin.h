#pragma once

#include <string>

namespace rs {

// The AppLovin SDK's surface: interstitials and rewarded videos of the default zone, every
// event delivered as a text, on the main thread in a later frame, to the listener object named
// with SetUnityAdListener (its component that implements AppLovinEventReceiver):
//
//   interstitial  "LOADEDINTER", "LOADINTERFAILED", "DISPLAYEDINTER", "HIDDENINTER"
//   rewarded      "LOADEDREWARDED", "LOADFAILED", "DISPLAYEDREWARDED", "VIDEOBEGAN",
//                 "REWARDAPPROVEDINFO|<amount>|<currency>" (watched to the end),
//                 "VIDEOSTOPPED", "HIDDENREWARDED"
//
// Loads need the SDK key and initialisation. A preload or load while one is loaded or loading
// is recorded and otherwise ignored. Each text goes on the "ads" channel as
// {"network":"applovin","event":"message","text":...,"to":<listener name>} ("to" is null when
// no listener object was found; the event is then lost, with a warning).
class AppLovin {
public:
    static void SetSdkKey(const std::string& key);
    static void InitializeSdk();
    static void SetUnityAdListener(const std::string& objectName);

    static void PreloadInterstitial();
    static bool HasPreloadedInterstitial();
    static void ShowInterstitial();

    static void LoadRewardedInterstitial();
    static bool IsIncentInterstitialReady();
    static void ShowRewardedInterstitial();

    static void Reset();
};

} // namespace rs
