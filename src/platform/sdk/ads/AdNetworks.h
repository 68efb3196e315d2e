#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/core/Random.h"
#include "platform/sdk/ads/AdTypes.h"
#include "platform/sdk/ads/AdUnitSettings.h"

namespace rs {

class SimulatedAd;

// The desktop stand-in for the three ad networks (AdMob, the engine ad service, AppLovin): what
// each answers per format (fill, seeded latency, failure message, video length and skip), the
// clock their answers run on, the advert on screen and the banners. An engine system: add
// Instance() to the engine (the application does); answers due are delivered at the start of a
// frame, never in the frame of the call that caused them.
//
// Everything the game asks of a network and everything a network answers goes on the "ads"
// recorder channel in order: {"network":"admob","format":"interstitial","call":"load"},
// {..., "event":"loaded"}, {..., "event":"failed","message":"No fill"}. Ids never appear.
//
// The player's side of an advert on screen: Close() (an interstitial, or a video that has
// ended), Skip() (a video, once its skip time has passed), Finish() (a video played to its end
// at once, then closed). AdOverlay draws all of it; headless runs keep the same states.
class AdNetworks final : public EngineSystem {
public:
    static AdNetworks& Instance();

    void BeginFrame(float unscaledSeconds) override;

    AdUnitSettings& settings(AdNetwork network, AdFormat format);
    // The "ads" section of the configuration: {"seed": N, "defaults": {...}, "networks":
    // {"admob": {"interstitial": {...}}}, "reward": {"amount": N, "currency": "coins"},
    // "creatives": [...]}. Bad fields cost an error line and keep their defaults.
    void Configure(const nlohmann::json& section);
    // --ads off: no network fills anything.
    void SetFillEverywhere(bool fill);
    // The amount and currency AppLovin's reward event carries.
    int rewardAmount() const { return rewardAmount_; }
    const std::string& rewardCurrency() const { return rewardCurrency_; }

    // Runs `answer` once `seconds` of unscaled time have passed, and in a later frame in any case.
    void Post(float seconds, std::function<void()> answer);
    float NextLatency(AdNetwork network, AdFormat format);
    double clock() const { return clock_; }

    // The advert on screen (an interstitial or a video), or null.
    SimulatedAd* showing() const { return showing_.get(); }
    bool coversScreen() const { return showing_ != nullptr; }
    float showSeconds() const { return showSeconds_; }
    bool videoEnded() const { return videoEnded_; }
    // Seconds until the showing video may be skipped (0: now; negative: never).
    float skipIn() const;
    bool Begin(const std::shared_ptr<SimulatedAd>& ad);
    // A test advert of the network's interstitial or rewarded video on screen now, with no
    // game listening (how it looks, for QA); empty when shown, else why not.
    std::string ShowTestAdvert(AdNetwork network, AdFormat format);
    // The player's actions; empty when done, else why not.
    std::string Close();
    std::string Skip();
    std::string Finish();

    // Banners that are loaded and not hidden, in request order.
    std::vector<std::shared_ptr<SimulatedAd>> visibleBanners() const;
    void AddBanner(const std::shared_ptr<SimulatedAd>& banner);

    // {"cmd":"ads", ...}: settings ("network", "format" narrow them; fill, latency,
    // failureMessage, videoSeconds, skipAfter change them) or an action ("close", "finish",
    // "skip", or "show" with a network and a format: a test advert); replies with the state.
    nlohmann::json Command(const nlohmann::json& request);
    nlohmann::json Describe() const;

    // Back to the built-in settings and an empty screen, every network's SDK state forgotten
    // (tests, a fresh run).
    void Reset();

private:
    struct Pending {
        double due;
        uint64_t order;
        uint64_t postedFrame;
        std::function<void()> answer;
    };

    AdNetworks();
    void EnsureOverlay();
    void End(bool watched);

    std::array<std::array<AdUnitSettings, adFormatCount>, adNetworkCount> settings_{};
    RandomSource random_;
    std::vector<Pending> pending_;
    uint64_t nextOrder_ = 0;
    uint64_t frame_ = 0;
    double clock_ = 0;
    std::shared_ptr<SimulatedAd> showing_;
    float showSeconds_ = 0;
    bool videoEnded_ = false;
    std::vector<std::weak_ptr<SimulatedAd>> banners_;
    int rewardAmount_ = 10;
    std::string rewardCurrency_ = "coins";
};

} // namespace rs
