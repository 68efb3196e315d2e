#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace rs {

// How one simulated network answers for one format: will the next load fill, how long a load
// takes (seconds, drawn from [latencyMin, latencyMax] by the networks' seeded generator), what a
// failed load says, and for videos their length and when the player may skip (negative: never).
struct AdUnitSettings {
    static constexpr float maxLatency = 60.0f;
    static constexpr float maxVideoSeconds = 600.0f;

    bool fill = true;
    float latencyMin = 0.5f;
    float latencyMax = 2.0f;
    std::string failureMessage = "No fill";
    float videoSeconds = 15.0f;
    float skipAfter = 5.0f;

    // Applies the fields present in `fields` ("fill", "latency" as a number or [min, max],
    // "failureMessage", "videoSeconds", "skipAfter"). A field of the wrong type or out of range
    // is left as it was; the reasons come back joined, empty when all was taken.
    std::string Apply(const nlohmann::json& fields);
    nlohmann::json ToJson() const;
};

} // namespace rs
