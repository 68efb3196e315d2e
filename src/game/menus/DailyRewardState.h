#pragma once

namespace rs {

// How a day tile of the calendar stands.
enum class DailyRewardState { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };

} // namespace rs
