#pragma once

namespace rs {

// The banner sizes the game can ask for; Adaptive is an anchored adaptive banner as wide as the
// screen's safe area.
enum class BannerSize { Banner = 0, SmartBanner = 1, MediumRectangle = 2, IABBanner = 3, Leaderboard = 4, Adaptive = 5 };

} // namespace rs
