#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Canvas.h"

namespace rs {

class DailyRewardsInterface;

// Sits on the home screen's canvas: the calendar, which outlives the home scene, shows only
// while a home screen is there, so it never hangs over a level.
class DailyRewardsHost final : public Behaviour {
public:
    Ref<Canvas> calendarCanvas;
    Ref<DailyRewardsInterface> calendar;

    void OnEnable() override;
    void OnDestroy() override;
};

} // namespace rs
