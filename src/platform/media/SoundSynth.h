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

    // The shared clip of that name, built on first use. Thread-safe, and each clip is built
    // once: a caller asking while another thread builds it waits for that build. Unknown names
    // log a warning and give nullptr.
    static std::shared_ptr<AudioClip> Get(std::string_view name);
    // Builds a fresh, uncached copy; nullptr (no warning) for unknown names.
    static std::shared_ptr<AudioClip> Build(std::string_view name);
    // Builds (or waits for) every clip now, so the first coin of a level does not pay for it.
    static void Preload();
    // Builds every clip on one background thread, the music first, and returns at once; a Get
    // that gets there first builds (or waits for) just that clip. Later calls do nothing. The
    // thread is joined at exit, after at most the clip it is on.
    static void StartPreload();
    // How many times Get's cache has built that clip: 0 or 1 (0 for unknown names).
    static int BuildCount(std::string_view name);
    static const std::vector<std::string_view>& Names();
};

} // namespace rs
