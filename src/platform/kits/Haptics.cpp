/*
 * Turns each kind of hit into a fixed strength and duration, records it, then passes it to the one
 * shared rumble sink if set.
 */
#include "platform/kits/Haptics.h"

#include <exception>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Recorder.h"

namespace rs {

namespace {
// Built on first use, so a sink can be installed even during static initialisation.
Haptics::RumbleSink& Sink() {
    static Haptics::RumbleSink sink;
    return sink;
}
} // namespace

void Haptics::LightImpact() { Play("light", lightStrength, lightSeconds); }
void Haptics::MediumImpact() { Play("medium", mediumStrength, mediumSeconds); }
void Haptics::HeavyImpact() { Play("heavy", heavyStrength, heavySeconds); }

void Haptics::SetRumbleSink(RumbleSink sink) { Sink() = std::move(sink); }
bool Haptics::hasRumbleSink() { return bool(Sink()); }

void Haptics::Play(const char* type, float strength, float seconds) {
    // Recorded first, so the entry exists even when the sink is absent or throws.
    Recorder::Record("haptics", {{"type", type}});
    // Copied: a sink may replace itself while it runs.
    RumbleSink sink = Sink();
    if (!sink) return;
    try {
        sink(strength, seconds);
    } catch (const std::exception& e) {
        Log::Error("Haptics: rumble failed: ", e.what());
    } catch (...) {
        Log::Error("Haptics: rumble failed");
    }
}

} // namespace rs
