#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Event.h"
#include "platform/sdk/ads/AdCreative.h"
#include "platform/sdk/ads/AdTypes.h"

namespace rs {

// One advert object of a simulated network, as an SDK hands it out: it loads asynchronously,
// answers whether it is loaded, shows, and raises its events on the main thread in a later
// frame than the call that caused them (see AdNetworks). The SDK surfaces (AdMob's
// BannerView/InterstitialAd/RewardedAd/AdLoader, EngineAds, AppLovin) are thin layers over it.
//
// Lifetime: hold it by shared_ptr. Release() drops the answers of a load still running; an
// advert already on screen stays there and still says when it is closed, as a real SDK's does.
class SimulatedAd : public std::enable_shared_from_this<SimulatedAd> {
public:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Shown };

    // Where and how big a banner is drawn: width and height in units of the 1280x720 layout;
    // fullWidth banners span the screen's safe area.
    struct BannerLayout {
        float width = 320.0f;
        float height = 50.0f;
        bool fullWidth = false;
        AdPosition position = AdPosition::Bottom;
        bool hidden = false;
    };

    static std::shared_ptr<SimulatedAd> Create(AdNetwork network, AdFormat format, std::string unitId);

    AdNetwork network() const { return network_; }
    AdFormat format() const { return format_; }
    State state() const { return state_; }
    bool isLoaded() const { return state_ == State::Loaded; }
    bool released() const { return released_; }
    bool video() const { return format_ == AdFormat::Rewarded; }
    const AdCreative& creative() const { return creative_; }

    // Starts a load; loaded or failed comes after the network's latency. With no network route,
    // or no unit id, the load fails. A load while another runs replaces it.
    // `note` adds fields to the recorded call (whether a test device came with it).
    void Load(const nlohmann::json& note = nullptr);
    // Full-screen formats: on screen now, opening in the next frame. False (nothing shown) when
    // it is not loaded, is released, or another advert covers the screen.
    bool Show();
    void Release();
    // The same without a recorded call: the handle went away (a destructor).
    void Drop() { released_ = true; }

    BannerLayout banner;

    Event<> loaded;
    Event<std::string> failed;   // the network's message
    Event<> opening;
    Event<std::string> failedToShow;   // a show that was refused, with the reason
    Event<> earned;              // a video played to its end
    Event<bool> closed;          // true when a video was watched to its end (always for others)
    Event<> clicked;             // the player tapped a banner
    Event<> leftApplication;

    // What it is, for the "ads" channel: {"network":..., "format":...}.
    nlohmann::json Tag() const;
    void RecordCall(std::string_view call, nlohmann::json extra = nullptr) const;
    void RecordEvent(std::string_view event, nlohmann::json extra = nullptr) const;

    // The hub's side. FillNow: loaded at once, without a request (a test advert).
    void FillNow();
    void Ended(bool watched);
    void SetState(State state) { state_ = state; }

private:
    SimulatedAd(AdNetwork network, AdFormat format, std::string unitId);

    AdNetwork network_;
    AdFormat format_;
    std::string unitId_;   // never recorded or logged
    State state_ = State::Idle;
    bool released_ = false;
    uint64_t loadGeneration_ = 0;
    AdCreative creative_;
};

} // namespace rs
