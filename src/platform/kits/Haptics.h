#pragma once

#include <functional>

namespace rs {

// Short vibrations for hits. Each one is recorded on the "haptics" channel ({"type": "heavy"}
// etc.) for tests and automation, and handed to the rumble sink the window backend installs
// (the gamepad's rumble; a phone port would wire its vibrator). With no sink it is only
// recorded. A sink that throws costs a log line, never the hit that caused it.
class Haptics {
public:
    using RumbleSink = std::function<void(float strength, float seconds)>;

    static void LightImpact();
    static void MediumImpact();
    static void HeavyImpact();

    static void SetRumbleSink(RumbleSink sink);
    static bool hasRumbleSink();

    // Strength 0..1 and seconds of each kind, as handed to the sink.
    static constexpr float lightStrength = 0.3f, lightSeconds = 0.08f;
    static constexpr float mediumStrength = 0.6f, mediumSeconds = 0.15f;
    static constexpr float heavyStrength = 1.0f, heavySeconds = 0.3f;

private:
    static void Play(const char* type, float strength, float seconds);
};

} // namespace rs
