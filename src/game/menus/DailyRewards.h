#pragma once

#include <vector>

#include "game/menus/DailyRewardsCore.h"
#include "game/menus/Reward.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace rs {

// The daily reward calendar: one prize a day over a cycle of seven, continued by claiming on
// the next day, started again after a missed day or after the last day. It only decides which
// day may be claimed and announces the claim; the main menu pays it. One calendar lives for the
// whole run; a copy brought in by a later scene removes itself.
class DailyRewards final : public DailyRewardsCore {
public:
    static constexpr const char* LAST_REWARD_TIME = "LastRewardTime";
    static constexpr const char* LAST_REWARD = "LastReward";
    static constexpr const char* FMT = "O";

    // The live calendar; when none is registered, the one in the scene, else a new one.
    static inline Ref<DailyRewards> instance;
    static DailyRewards* Instance();

    std::vector<Reward> rewards;
    CalendarTime lastRewardTime;
    int availableReward = 0;
    int lastReward = 0;
    bool keepOpen = true;
    // Raised on every claim with the claimed day, 1 to 7.
    static inline Event<int> onClaimPrize;
    int tempDay = 0;

    void ClaimPrize();
    // The prize of day 1 to rewards.size(); an empty prize (with an error line) for any other.
    Reward GetReward(int day) const;
    void CheckRewards();
    void Reset();
    void WatchVideo();
    void RewardUser();

    void Awake() override;
    void OnDestroy() override;
    void Reflect(FieldVisitor& visitor) override;

protected:
    void OnClockSet() override;

private:
    void ShowDoubleRewardButton(bool shown) const;
};

} // namespace rs
