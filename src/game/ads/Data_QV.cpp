#include "game/ads/Data_QV.h"

#include "game/gameplay/GameManager.h"
#include "game/menus/DailyRewards.h"
#include "game/menus/Store.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace rs {

namespace {

// The calendar pays its doubling through RewardUser; until the calendar has one, a pending
// doubling finds no one to pay it.
template <class Calendar> bool PayDailyDoubling() {
    if constexpr (requires(Calendar& c) { c.RewardUser(); }) {
        if (Calendar* calendar = FindObjectOfType<Calendar>(true)) {
            calendar->RewardUser();
            return true;
        }
    }
    return false;
}

} // namespace

void Data_QV::Awake() {
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

Data_QV::Receiver Data_QV::RewardedAdWatched() {
    if (GameManager* game = GameManager::instance) {
        game->RewardUser();
        return Receiver::Gameplay;
    }
    if (Prefs::GetInt("IsDailyReward", 0) == 1) {
        Prefs::SetInt("IsDailyReward", 0);
        if (PayDailyDoubling<DailyRewards>()) return Receiver::DailyCalendar;
        // The flag is spent either way: a second video must not go looking for it again.
        Log::Error("Data_QV: a daily doubling was pending but no daily calendar is open; nothing granted");
        return Receiver::None;
    }
    if (Store* store = FindObjectOfType<Store>(true)) {
        store->RewardUser();
        return Receiver::Store;
    }
    Log::Error("Data_QV: a rewarded video was watched but no screen here takes its reward; nothing granted");
    return Receiver::None;
}

} // namespace rs
