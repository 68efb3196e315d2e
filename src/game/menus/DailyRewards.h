#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace rs {

// The daily reward calendar. For now it is only the claim announcement the main menu pays
// prizes from; the calendar's clock, streak and panel join it later.
class DailyRewards final : public Behaviour {
public:
    // Raised on every claim with the claimed day, 1 to 7.
    static inline Event<int> onClaimPrize;
};

} // namespace rs
