#pragma once

#include <string>
#include <vector>

#include "game/menus/DailyRewardUI.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace rs {

class DailyRewards;

// The calendar's panel: the seven tiles, the claim or close button, the countdown to the next
// prize, the prize popup and, for developers, buttons that move the clock on. It sits on the
// calendar's own object.
class DailyRewardsInterface final : public Behaviour {
public:
    Ref<GameObject> dailyRewardPanel;
    Ref<GameObject> panelDebug;
    bool isDebug = false;
    Ref<GameObject> panelReward;
    Ref<Text> textReward;
    Ref<Button> buttonCloseReward;
    Ref<GameObject> buttonClaimGo;
    Ref<GameObject> buttonCloseGo;
    Ref<Button> buttonClaim;
    Ref<Button> buttonClose;
    Ref<Text> textTimeDue;
    Ref<GameObject> dailyRewardsGroup;
    bool readyToClaim = false;
    std::vector<Ref<DailyRewardUI>> dailyRewardsUI;
    Ref<GameObject> doubleRewardButton;

    void UpdateUI();
    void OnResetClick();
    void OnAdvanceDayClick();
    void OnAdvanceHourClick();

    // The countdown text for a time still to wait: "Next Daily Reward in 23:59:59".
    static std::string TimeDueText(long long remainingSeconds);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    void OnInitialize(bool error, std::string message);
    void OnClaimPrize(int day);
    DailyRewards* Calendar() const;
    // The clock runs and the calendar is not idle.
    bool Running() const;
    void Show(const Ref<GameObject>& object, bool shown, const char* field) const;
    void ShowTimeDue();
};

} // namespace rs
