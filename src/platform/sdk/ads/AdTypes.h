#pragma once

#include <optional>
#include <string_view>

namespace rs {

// The simulated ad networks and their formats. Names are the ones automation and the "ads"
// channel use ("admob", "interstitial").
enum class AdNetwork { AdMob, Engine, AppLovin };
enum class AdFormat { Banner, Interstitial, Rewarded, Native };
inline constexpr int adNetworkCount = 3;
inline constexpr int adFormatCount = 4;

// Where a banner sits, in the SDK's own order (its top comes first).
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

std::string_view AdNetworkName(AdNetwork network);
std::string_view AdFormatName(AdFormat format);
// What the player reads on an advert ("AdMob", "Engine Ads", "AppLovin").
std::string_view AdNetworkTitle(AdNetwork network);
std::optional<AdNetwork> AdNetworkFromName(std::string_view name);
std::optional<AdFormat> AdFormatFromName(std::string_view name);

} // namespace rs
