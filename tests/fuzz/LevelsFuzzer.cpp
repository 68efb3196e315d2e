// levels.json and vehicles.json as arbitrary bytes: the loaders report and fall back, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/data/LevelData.h"
#include "content/data/VehicleData.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        rs::Log::SetStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    rs::ParseLevels(text, "levels.json");
    rs::ParseVehicles(text, "vehicles.json");
    rs::Log::ClearCapture();
    return 0;
}
