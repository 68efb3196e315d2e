/*
 * Turns networks and formats into their names and back. The lookups by name run the naming
 * functions over the enum values, so each name is written in one place only.
 */
#include "platform/sdk/ads/AdTypes.h"

namespace rs {

std::string_view AdNetworkName(AdNetwork network) {
    switch (network) {
    case AdNetwork::AdMob: return "admob";
    case AdNetwork::Engine: return "engine";
    case AdNetwork::AppLovin: return "applovin";
    }
    return "?";
}

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Native: return "native";
    }
    return "?";
}

std::string_view AdNetworkTitle(AdNetwork network) {
    switch (network) {
    case AdNetwork::AdMob: return "AdMob";
    case AdNetwork::Engine: return "Engine Ads";
    case AdNetwork::AppLovin: return "AppLovin";
    }
    return "?";
}

std::optional<AdNetwork> AdNetworkFromName(std::string_view name) {
    // Counts through the enum from 0, so the enumerators must stay without gaps and adNetworkCount
    // must grow with them, or a new network is never found.
    for (int i = 0; i < adNetworkCount; ++i) {
        if (AdNetworkName(AdNetwork(i)) == name) return AdNetwork(i);
    }
    return std::nullopt;
}

std::optional<AdFormat> AdFormatFromName(std::string_view name) {
    for (int i = 0; i < adFormatCount; ++i) {
        // The match is exact and case-sensitive: "banner" is found, "Banner" gives nullopt.
        if (AdFormatName(AdFormat(i)) == name) return AdFormat(i);
    }
    return std::nullopt;
}

} // namespace rs
