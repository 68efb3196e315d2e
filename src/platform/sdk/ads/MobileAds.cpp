/*
 * Records AdMob start-up calls on the "ads" channel and remembers that Initialize was called.
 */
#include "platform/sdk/ads/MobileAds.h"

#include "platform/core/Recorder.h"
#include "platform/core/Screen.h"

namespace rs {

void MobileAds::Initialize(const std::string& appId) {
    // The id is reduced to its presence: "" records "missing", "abc" records "set". Both count as
    // initialised.
    Recorder::Record("ads", {{"network", "admob"}, {"call", "initialize"}, {"appId", appId.empty() ? "missing" : "set"}});
    initialized_ = true;
}

void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
    Recorder::Record("ads", {{"network", "admob"}, {"call", "setiOSAppPauseOnBackground"}, {"value", pause}});
}

float MobileAds::GetDeviceScale() { return Screen::pixelScale(); }

} // namespace rs
