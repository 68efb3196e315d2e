#pragma once

#include <string>
#include <vector>

namespace rs {

// What every AdMob load carries: the test devices it is made for. A test-device id is 15
// decimal digits; anything else is dropped with a warning (that never shows the id).
class AdRequest {
public:
    static constexpr std::size_t testDeviceIdLength = 15;

    AdRequest& AddTestDevice(const std::string& id);
    const std::vector<std::string>& testDevices() const { return testDevices_; }
    static bool ValidTestDevice(const std::string& id);

private:
    std::vector<std::string> testDevices_;
};

} // namespace rs
