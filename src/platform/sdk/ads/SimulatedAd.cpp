/*
 * Drives one simulated advert from load to close. Load fixes the outcome at once and posts it to
 * the AdNetworks hub, whose delayed callback moves the state to Loaded or Failed and raises the
 * event. Show accepts a Loaded advert and passes it to the hub, and Ended marks it Shown and
 * raises closed. Release and Drop set a flag that silences a running load and refuses further
 * shows.
 */
#include "platform/sdk/ads/SimulatedAd.h"

#include "platform/core/Recorder.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/ads/AdNetworks.h"

namespace rs {

namespace {

// Each network rotates through the creatives, so consecutive adverts differ.
int NextCreative(AdNetwork network) {
    static std::array<int, adNetworkCount> next{};
    // Returns the count before raising it, so a network gets 0, 1, 2 and so on, shared by its
    // formats.
    return next[std::size_t(network)]++;
}

} // namespace

std::shared_ptr<SimulatedAd> SimulatedAd::Create(AdNetwork network, AdFormat format, std::string unitId) {
    // The constructor is private, which std::make_shared could not reach.
    return std::shared_ptr<SimulatedAd>(new SimulatedAd(network, format, std::move(unitId)));
}

SimulatedAd::SimulatedAd(AdNetwork network, AdFormat format, std::string unitId)
    : network_(network), format_(format), unitId_(std::move(unitId)) {}

nlohmann::json SimulatedAd::Tag() const {
    return {{"network", std::string(AdNetworkName(network_))}, {"format", std::string(AdFormatName(format_))}};
}

void SimulatedAd::RecordCall(std::string_view call, nlohmann::json extra) const {
    nlohmann::json entry = Tag();
    entry["call"] = std::string(call);
    // Extra fields overwrite tag fields of the same name; the default null is not an object and is
    // skipped.
    if (extra.is_object()) entry.update(extra);
    Recorder::Record("ads", std::move(entry));
}

void SimulatedAd::RecordEvent(std::string_view event, nlohmann::json extra) const {
    nlohmann::json entry = Tag();
    entry["event"] = std::string(event);
    if (extra.is_object()) entry.update(extra);
    Recorder::Record("ads", std::move(entry));
}

void SimulatedAd::Load(const nlohmann::json& note) {
    RecordCall("load", note);
    // The call is recorded even on a released advert, but no answer follows.
    if (released_) return;
    AdNetworks& hub = AdNetworks::Instance();
    const AdUnitSettings& unit = hub.settings(network_, format_);
    std::string failure;
    // The first matching cause wins, and it is judged now: a route lost during the latency does
    // not fail this load.
    if (unitId_.empty()) failure = "Invalid request: no ad unit id or SDK key is configured";
    else if (!Reachability::reachable()) failure = "Network error: the device has no route to the ad server";
    else if (!unit.fill) failure = unit.failureMessage;
    // Two loads in a row get generations 1 and 2; the first callback then finds 2, not its own 1,
    // and leaves quietly.
    const uint64_t generation = ++loadGeneration_;
    state_ = State::Loading;
    // A weak pointer keeps a waiting callback from prolonging the advert's life.
    std::weak_ptr<SimulatedAd> weak = weak_from_this();
    hub.Post(hub.NextLatency(network_, format_), [weak, generation, failure] {
        // The lock holds the advert for the whole callback, even if a handler lets go of the last
        // outside handle.
        auto self = weak.lock();
        if (!self || self->released_ || self->loadGeneration_ != generation) return;
        if (!failure.empty()) {
            self->state_ = State::Failed;
            self->RecordEvent("failed", {{"message", failure}});
            self->failed.Invoke(failure);
            return;
        }
        self->creative_ = AdCreative::Make(self->network_, NextCreative(self->network_));
        // Set before the event is raised, so a loaded handler sees isLoaded as true and may call
        // Show at once.
        self->state_ = State::Loaded;
        self->RecordEvent("loaded");
        self->loaded.Invoke();
    });
}

bool SimulatedAd::Show() {
    std::string refused;
    if (released_) refused = "released";
    else if (state_ != State::Loaded) refused = "not loaded";
    else if (AdNetworks::Instance().coversScreen()) refused = "another advert is on screen";
    if (!refused.empty()) {
        RecordCall("show", {{"refused", refused}});
        std::weak_ptr<SimulatedAd> weak = weak_from_this();
        // Posted instead of raised here, so the caller's Show returns before its handler runs.
        AdNetworks::Instance().Post(0, [weak, refused] {
            if (auto self = weak.lock()) {
                self->RecordEvent("failedToShow", {{"message", refused}});
                self->failedToShow.Invoke(refused);
            }
        });
        return false;
    }
    RecordCall("show");
    // Passes shared ownership, so the hub can keep the advert alive after its wrapper is
    // destroyed.
    return AdNetworks::Instance().Begin(shared_from_this());
}

void SimulatedAd::Release() {
    if (released_) return;
    RecordCall("destroy");
    released_ = true;
}

void SimulatedAd::FillNow() {
    creative_ = AdCreative::Make(network_, NextCreative(network_));
    state_ = State::Loaded;
}

void SimulatedAd::Ended(bool watched) {
    // A shown advert is no longer Loaded, so another show needs a new load. This is set before
    // closed is raised, which lets a handler start that load without its Loading state being
    // overwritten.
    state_ = State::Shown;
    RecordEvent("closed", video() ? nlohmann::json{{"watched", watched}} : nlohmann::json());
    closed.Invoke(watched);
}

} // namespace rs
