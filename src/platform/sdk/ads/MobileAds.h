#pragma once

#include <string>

namespace rs {

// AdMob's start-up surface. Initialize records the call (never the id); loads work with or
// without it, as they do on the real SDK once the app id is in the manifest.
class MobileAds {
public:
    static void Initialize(const std::string& appId);
    static bool initialized() { return initialized_; }
    // Pauses the app while an advert is in front; only iOS honours it, so it is only recorded.
    static void SetiOSAppPauseOnBackground(bool pause);
    // Physical pixels per layout pixel.
    static float GetDeviceScale();
    static void Reset() { initialized_ = false; }

private:
    static inline bool initialized_ = false;
};

} // namespace rs
