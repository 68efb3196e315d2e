#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rs {

class SimulatedAd;

// The engine's own ad service: adverts by placement, loaded by the service itself once it is
// initialised with the game id. The default placement ("video", also asked for with an empty
// name) is an interstitial; "rewardedVideo" is a rewarded video. A placement loads at
// initialisation, again after each show, and again when asked IsReady after a failed load.
// Show answers through the result callback in a later frame: Finished (closed, or a video
// watched to its end), Skipped (a video skipped), Failed (nothing ready or not initialised).
class EngineAds {
public:
    enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
    static constexpr const char* defaultPlacement = "video";
    static constexpr const char* rewardedPlacement = "rewardedVideo";

    static void Initialize(const std::string& gameId, bool testMode);
    static bool isInitialized();
    static bool IsReady(const std::string& placement = "");
    static void Show(const std::string& placement = "", std::function<void(ShowResult)> resultCallback = {});

    static const char* ResultName(ShowResult result);
    // Forgets the service's state (tests, a fresh run).
    static void Reset();
};

} // namespace rs
