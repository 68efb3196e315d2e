/*
 * Starts the AppLovin SDK and reacts to its text events. Start needs sdkKey, so AdsIds_QV::Awake
 * must have run before it. Events then arrive at onAppLovinEventReceived, which mutes or restores
 * the sound, requests the next advert, or passes an approved reward to RewardApproved and on to
 * Data_QV.
 */
#include "game/ads/Lovin_QV.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "game/ads/Data_QV.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/media/AudioListener.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/ads/AppLovin.h"
#include "platform/store/Prefs.h"

namespace rs {

namespace {

constexpr std::string_view kRewardTag = "REWARDAPPROVEDINFO";

// Splits at each bar and keeps empty fields: "A|5|" gives "A", "5" and "", and an empty text gives
// one empty field. The views point into `text`, so they must not outlive it.
std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    while (true) {
        const std::size_t bar = text.find('|', from);
        out.push_back(text.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from));
        if (bar == std::string_view::npos) return out;
        from = bar + 1;
    }
}

// The whole field must be one finite number: "1.5" passes, while "", "1.5x" and "inf" fail.
bool IsDecimal(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(value);
}

} // namespace

void Lovin_QV::Awake() {
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
}

void Lovin_QV::Start() {
    DontDestroyOnLoad(gameObject());
    if (sdkKey.empty()) {
        // Without a key every AppLovin load would fail; the other networks still serve.
        Log::Warning("Lovin_QV: no AppLovin SDK key is configured; AppLovin adverts are off");
        return;
    }
    AppLovin::SetSdkKey(sdkKey);
    AppLovin::InitializeSdk();
    AppLovin::LoadRewardedInterstitial();
    // Events are delivered by object name, so the object must keep this name afterwards.
    AppLovin::SetUnityAdListener(gameObject()->name());
    AppLovin::PreloadInterstitial();
}

void Lovin_QV::onAppLovinEventReceived(const std::string& ev) {
    if (!Reachability::reachable()) return;
    // Runs before the event is handled, so a LOADFAILED in the menu counts as the first one again.
    if (SceneManager::GetActiveScene().buildIndex == MenuSceneName) count = 0;

    // Matched by substring because this event carries further fields after its tag; the events
    // below must match in full.
    if (ev.find(kRewardTag) != std::string::npos) return RewardApproved(ev);

    if (ev == "DISPLAYEDINTER" || ev == "VIDEOBEGAN") {
        AppLovin::PreloadInterstitial();
        AudioListener::SetVolume(0.0f);
    } else if (ev == "HIDDENINTER" || ev == "VIDEOSTOPPED") {
        AudioListener::SetVolume(1.0f);
    } else if (ev == "LOADFAILED") {
        // The cap stops a lasting failure from reloading forever: at 99 one more load is made and
        // `count` becomes 100, after which failures are ignored until the reset.
        if (count < maxReloads) {
            ++count;
            AppLovin::LoadRewardedInterstitial();
        }
    }
    // Every other text ("LOADEDINTER", the rewarded video's own load and display news) asks nothing.
}

// The tag must be present, as the caller has checked; otherwise substr would get npos and throw.
// The field checks only log, and every path reaches the payment and the request for the next
// rewarded video.
void Lovin_QV::RewardApproved(std::string_view ev) {
    Prefs::SetString("a", "rewarded ad is called");
    // The amount and currency are the network's; the reward is the asking screen's. A text
    // without them still means an approved video, so it is paid all the same.
    const std::vector<std::string_view> fields = Fields(ev.substr(ev.find(kRewardTag)));
    if (fields.size() < 3) {
        Log::Warning("Lovin_QV: reward event without amount and currency; rewarding anyway");
    } else if (!IsDecimal(fields[1])) {
        Log::Warning("Lovin_QV: reward event amount is not a number; rewarding anyway");
    }
    AudioListener::SetVolume(1.0f);
    Data_QV::RewardedAdWatched();
    AppLovin::LoadRewardedInterstitial();
}

void Lovin_QV::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Field("MenuSceneName", MenuSceneName);
    v.Field("count", count, 0, maxReloads);
}

} // namespace rs
