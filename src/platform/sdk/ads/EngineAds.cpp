/*
 * Runs two placements, a default interstitial and a rewarded one, which load without the game
 * asking. Initialize fills both slots, IsReady starts a failed one again, and closing a shown
 * advert reloads its slot. Show answers through a callback with Finished, Skipped or Failed. All
 * of this rests on one shared state, so Initialize has to come first.
 */
#include "platform/sdk/ads/EngineAds.h"

#include "platform/core/Log.h"
#include "platform/core/Recorder.h"
#include "platform/sdk/ads/AdNetworks.h"
#include "platform/sdk/ads/SimulatedAd.h"

namespace rs {

namespace {

struct Service {
    bool initialized = false;
    std::string gameId;   // never recorded or logged
    std::shared_ptr<SimulatedAd> placements[2];
};

Service& State() {
    static Service service;
    return service;
}

// 0: the default placement, 1: the rewarded one, -1: unknown.
int Slot(const std::string& placement) {
    if (placement.empty() || placement == EngineAds::defaultPlacement) return 0;
    if (placement == EngineAds::rewardedPlacement) return 1;
    return -1;
}

void LoadSlot(int slot) {
    Service& s = State();
    // The slot must be 0 or 1: callers sort out the -1 of an unknown placement before they index
    // with it.
    s.placements[slot] = SimulatedAd::Create(AdNetwork::Engine, slot == 0 ? AdFormat::Interstitial : AdFormat::Rewarded, s.gameId);
    s.placements[slot]->Load();
}

void Record(nlohmann::json entry) {
    entry["network"] = "engine";
    Recorder::Record("ads", std::move(entry));
}

} // namespace

void EngineAds::Initialize(const std::string& gameId, bool testMode) {
    Service& s = State();
    Record({{"call", "initialize"}, {"testMode", testMode}, {"gameId", gameId.empty() ? "missing" : "set"}});
    if (gameId.empty()) Log::Warning("Engine ads: no game id is configured; its adverts will not load");
    s.initialized = true;
    // Stored before the loop because LoadSlot reads it from the state. A placement that is kept
    // still has the id it was created with.
    s.gameId = gameId;
    // A second start (another scene's configuration) keeps what is loaded or loading.
    for (int slot = 0; slot < 2; ++slot) {
        if (!s.placements[slot] || s.placements[slot]->state() == SimulatedAd::State::Failed) LoadSlot(slot);
    }
}

bool EngineAds::isInitialized() { return State().initialized; }

bool EngineAds::IsReady(const std::string& placement) {
    Service& s = State();
    const int slot = Slot(placement);
    if (!s.initialized || slot < 0) return false;
    const auto& ad = s.placements[slot];
    // Asking is what retries a failed load. This call still answers false, so a game that polls
    // sees true once the new load is done.
    if (ad && ad->state() == SimulatedAd::State::Failed) {
        LoadSlot(slot);
        return false;
    }
    return ad && ad->isLoaded();
}

void EngineAds::Show(const std::string& placement, std::function<void(ShowResult)> resultCallback) {
    Service& s = State();
    const int slot = Slot(placement);
    // An unknown placement is recorded as an interstitial, since only slot 1 counts as rewarded.
    const AdFormat format = slot == 1 ? AdFormat::Rewarded : AdFormat::Interstitial;
    auto answer = [format](std::function<void(ShowResult)> callback, ShowResult result) {
        Recorder::Record("ads", {{"network", "engine"}, {"format", std::string(AdFormatName(format))},
                                 {"event", "show result"}, {"result", ResultName(result)}});
        if (!callback) return;
        try {
            callback(result);
        } catch (const std::exception& e) {
            Log::Error("Engine ads: the show-result handler failed: ", e.what());
        }
    };
    std::shared_ptr<SimulatedAd> ad = s.initialized && slot >= 0 ? s.placements[slot] : nullptr;
    // Even a loaded advert is refused while another covers the screen; that case is recorded as
    // "not ready" as well.
    if (!ad || !ad->isLoaded() || AdNetworks::Instance().coversScreen()) {
        Record({{"format", std::string(AdFormatName(format))}, {"call", "show"},
                {"refused", !s.initialized ? "not initialised" : slot < 0 ? "unknown placement" : "not ready"}});
        AdNetworks::Instance().Post(0, [answer, resultCallback] { answer(resultCallback, ShowResult::Failed); });
        return;
    }
    // The handler is stored in the advert itself, so a shared pointer here would make the advert
    // keep itself alive. The weak one avoids that cycle.
    ad->closed.Add([answer, resultCallback, slot, ad = std::weak_ptr<SimulatedAd>(ad)](bool watched) {
        // The callback runs before the reload, so IsReady called from inside it still looks at the
        // advert just closed.
        answer(resultCallback, watched ? ShowResult::Finished : ShowResult::Skipped);
        // The service loads the placement again by itself, unless a newer one took its place.
        if (auto used = ad.lock(); used && State().placements[slot] == used) LoadSlot(slot);
    });
    ad->Show();
}

const char* EngineAds::ResultName(ShowResult result) {
    switch (result) {
    case ShowResult::Failed: return "Failed";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Finished: return "Finished";
    }
    return "?";
}

// Empties both slots. An advert still open at that moment can answer its callback when closed, but
// it no longer matches its slot and starts no reload.
void EngineAds::Reset() { State() = Service{}; }

} // namespace rs
