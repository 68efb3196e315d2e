/*
 * Takes the coin offer on a shown win panel through a small state machine, advanced tick by tick.
 * Wait holds until the displayed total matches the profile's balance, then presses the button and
 * starts a RewardedVideoWatch; Watch passes each tick on to it; Settle waits for the balance to
 * rise. Done is final; a refused press, a missing video and a timeout end there too.
 */
#include "autopilot/TripleCoinsOffer.h"

#include <string>

#include "game/gameplay/GameManager.h"
#include "game/profile/DatabaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/ClickAsPlayer.h"
#include "platform/ui/Text.h"

namespace rs {

namespace {

// Long past the count-up and a video's load; past them the offer is let go.
constexpr float kWaitSeconds = 20.0f;
constexpr float kSettleSeconds = 3.0f;

int Balance() {
    DatabaseManager* profile = DatabaseManager::instance.get();
    return profile ? profile->GetCoins() : 0;
}

// The panel's last figure has reached the balance: the count-up is over.
bool CountedUp(const GameManager& gm) {
    // Compares the whole string: with 1200 coins only "Total Coins: 1200" passes. A missing text
    // counts as not finished, so Wait then runs to its timeout.
    const Text* total = gm.coinsTextGameComplete.get();
    return total && total->text() == "Total Coins: " + std::to_string(Balance());
}

} // namespace

bool TripleCoinsOffer::Tick(float dt) {
    GameManager* gm = GameManager::instance;
    if (!gm || step_ == Step::Done) return true;
    waited_ += dt;
    switch (step_) {
    case Step::Wait: {
        // Only a win panel offers it; a loss or the rating prompt has nothing to take.
        GameObject* offer = GameObject::Find(button);
        const bool winShown = gm->missionCompletePanel && gm->missionCompletePanel->activeInHierarchy();
        // Checked on every tick of Wait, so a first tick before the panel is up ends the offer for
        // good.
        if (!winShown || !offer || !offer->activeInHierarchy()) {
            step_ = Step::Done;
            return true;
        }
        if (!CountedUp(*gm)) {
            if (waited_ > kWaitSeconds) step_ = Step::Done;
            return step_ == Step::Done;
        }
        if (const std::string refused = ClickAsPlayer(*offer); !refused.empty()) {
            Log::Info("Autopilot: the triple-coins offer not pressed: ", refused);
            step_ = Step::Done;
            return true;
        }
        balanceBefore_ = Balance();
        watch_.emplace();
        step_ = Step::Watch;
        return false;
    }
    case Step::Watch:
        switch (watch_->Tick(dt)) {
        case RewardedVideoWatch::State::Watching: return false;
        case RewardedVideoWatch::State::NoVideo:
            Log::Info("Autopilot: no video for the triple-coins offer");
            step_ = Step::Done;
            return true;
        case RewardedVideoWatch::State::Watched:
            // Wait and Watch both added to this clock; without the reset a 15-second video would
            // already be past the three seconds Settle allows.
            waited_ = 0;
            step_ = Step::Settle;
            return false;
        }
        return false;
    case Step::Settle:
        if (Balance() > balanceBefore_ || waited_ > kSettleSeconds) {
            Log::Info("Autopilot: the triple-coins video paid ", Balance() - balanceBefore_, " coins");
            step_ = Step::Done;
            return true;
        }
        return false;
    case Step::Done: return true;
    }
    return true;
}

} // namespace rs
