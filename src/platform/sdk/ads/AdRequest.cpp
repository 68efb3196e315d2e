/*
 * Collects the test-device ids that go with a load and checks the form of each before keeping it.
 */
#include "platform/sdk/ads/AdRequest.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace rs {

bool AdRequest::ValidTestDevice(const std::string& id) {
    return id.size() == testDeviceIdLength && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

AdRequest& AdRequest::AddTestDevice(const std::string& id) {
    if (id.empty()) return *this;   // none configured
    // Duplicates are not looked for, so an id added twice is listed twice.
    if (ValidTestDevice(id)) testDevices_.push_back(id);
    else Log::Warning("AdMob: a test-device id must be 15 decimal digits; the one configured is ignored");
    return *this;
}

} // namespace rs
