#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rs {

// The reward hand-back: whichever network reports a video watched to the end calls
// RewardedAdWatched, and the screen that asked for the video is paid. The screen chose what it
// is paid beforehand (GameManager.currentReward, Store.currentReward, "IsDailyReward").
class Data_QV final : public Behaviour {
public:
    static inline Ref<Data_QV> instance;

    // Whom the last hand-back paid, for the log and for tests.
    enum class Receiver { None, Gameplay, DailyCalendar, Store };

    static Receiver RewardedAdWatched();

    void Awake() override;
};

} // namespace rs
