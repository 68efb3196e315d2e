#include "platform/media/FrameAntiAliasing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace rs {

FrameAntiAliasing FrameAntiAliasing::For(int qualityLevel, bool softwareRasteriser) {
    if (!softwareRasteriser) {
        if (qualityLevel >= 3) return {4, false};
        return {qualityLevel == 2 ? 2 : 0, false};
    }
    // On the CPU every sample is depth-tested, blended and resolved: 4x multisampling more than
    // doubles a driving frame there, the smoothing pass adds about a third. Medium goes without.
    return {0, qualityLevel >= 3};
}

bool FrameAntiAliasing::IsSoftwareRasteriser(std::string_view renderer) {
    std::string lower(renderer);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    static constexpr std::array<std::string_view, 5> names{"llvmpipe", "softpipe", "swrast", "software rasterizer",
                                                           "swiftshader"};
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return lower.find(n) != std::string::npos; });
}

} // namespace rs
