#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/media/AudioClip.h"

namespace rs {

// Every sound of the game, synthesised on the CPU at start-up so the repository carries no audio
// files. Clips are 44100 Hz mono, peak at most 0.9, and the same bytes on every run.
class SoundSynth {
public:
    static constexpr int sampleRate = 44100;
    static constexpr float maxPeak = 0.9f;

    // The shared clip of that name, built on first use (thread-safe). Unknown names log a warning
    // and give nullptr.
    static std::shared_ptr<AudioClip> Get(std::string_view name);
    // Builds a fresh, uncached copy; nullptr (no warning) for unknown names.
    static std::shared_ptr<AudioClip> Build(std::string_view name);
    // Builds every clip now, so the first coin of a level does not pay for it.
    static void Preload();
    static const std::vector<std::string_view>& Names();
};

} // namespace rs
