#pragma once

#include "game/menus/DailyRewardState.h"
#include "game/menus/Reward.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace rs {

// One day tile of the calendar: its day, its prize, and whether it is waiting, to come or taken.
class DailyRewardUI final : public Behaviour {
public:
    bool showRewardName = true;
    Ref<Text> textDay;
    Ref<Text> textReward;
    Ref<GameObject> hover;
    Color colorUnclaimed{0.72f, 0.78f, 0.9f, 1.0f};
    int day = 0;
    Reward reward;
    DailyRewardState state = DailyRewardState::UNCLAIMED_UNAVAILABLE;
    // The tick on a day already taken, so it reads apart from the day waiting.
    Ref<GameObject> claimedMark;

    // Puts the day and the prize on the labels.
    void Initialize();
    void Refresh();

    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
