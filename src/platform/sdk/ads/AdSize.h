#pragma once

namespace rs {

// A banner's size in layout units (the 1280x720 reference). Full-width sizes (smart and
// adaptive banners) span the screen's safe area.
struct AdSize {
    int width = 320;
    int height = 50;
    bool fullWidth = false;
    bool adaptive = false;

    static const AdSize Banner;            // 320x50
    static const AdSize SmartBanner;       // full width x 50
    static const AdSize MediumRectangle;   // 300x250
    static const AdSize IABBanner;         // 468x60
    static const AdSize Leaderboard;       // 728x90

    // The anchored adaptive banner for a width in layout units: as wide as the screen, about a
    // sixth of the width high, between 50 and 90. A width below 1 is taken as 1.
    static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);

    friend bool operator==(const AdSize&, const AdSize&) = default;
};

} // namespace rs
