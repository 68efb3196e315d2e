/*
 * Defines the fixed banner sizes and works out the adaptive one from a width.
 */
#include "platform/sdk/ads/AdSize.h"

#include <algorithm>

namespace rs {

const AdSize AdSize::Banner{320, 50, false, false};
const AdSize AdSize::SmartBanner{320, 50, true, false};
const AdSize AdSize::MediumRectangle{300, 250, false, false};
const AdSize AdSize::IABBanner{468, 60, false, false};
const AdSize AdSize::Leaderboard{728, 90, false, false};

AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    width = std::max(width, 1);
    // Integer division after adding 3 rounds to the nearest sixth: 320 gives 53, while 1280 gives
    // 213, cut to 90.
    const int height = std::clamp((width + 3) / 6, 50, 90);
    return AdSize{width, height, true, true};
}

} // namespace rs
